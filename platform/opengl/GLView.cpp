// BGLView: a view whose native object is an OpenGL surface with its own
// context (see GLViewPeer). It never draws on its own, but to show its last
// frame again when the desktop uncovers it.
#include <GLView.h>

#include "GLViewPeer.h"
#include "PictureFile.h"

#include <ThreadRules.h>

#include <cmath>

BGLView::BGLView(BRect frame, const char* name, uint32 resizingMode, uint32 mode, uint32 options)
    : BView(frame, name, resizingMode, mode), fPeer(BPrivate::GLViewPeer::Make(this, options)),
      fOptions(options)
{
	SetNative(fPeer);
}

BGLView::~BGLView()
{
	SetNative(nullptr);
	delete fPeer;
}

void BGLView::LockGL()
{
	fPeer->HoldIfAsked();
	fPeer->Lock();
	BPrivate::ThreadRules::EnteredGL();
}

void BGLView::UnlockGL()
{
	BPrivate::ThreadRules::LeftGL();
	fPeer->Unlock();
}

void BGLView::SwapBuffers()
{
	fPeer->SwapBuffers();
	fPeer->SwapCalled();
}

// The swap interval belongs to the surface's format (1, where the driver
// honours it); it is not chosen swap by swap.
void BGLView::SwapBuffers(bool)
{
	SwapBuffers();
}

void BGLView::EnableDirectMode(bool enabled)
{
	fPeer->SetDirectMode(enabled);
}

// A view never attached has no surface: its bounds are all there is.
BRect BGLView::DeviceBounds()
{
	const BRect pixels = fPeer->DeviceBounds();
	return pixels.IsValid() ? pixels : Bounds();
}

float BGLView::DeviceScale()
{
	return fPeer->DeviceScale();
}

BPoint BGLView::DevicePixelAt(BPoint where)
{
	const float scale = DeviceScale();
	return BPoint(std::floor(where.x * scale), std::floor(where.y * scale));
}

void BGLView::SetSwapLog(std::vector<bigtime_t>* log)
{
	fPeer->SetSwapLog(log);
}

status_t BGLView::SaveFrame(const char* path, std::string* reason)
{
	return fPeer->SaveFrame(path, reason);
}

status_t BGLView::CanSaveFrameTo(const char* path, std::string* reason)
{
	return BPrivate::PictureFile::Check(path, reason);
}

void BGLView::GetRendererInfo(std::string* vendor, std::string* renderer, std::string* version,
                              int32* swapInterval)
{
	fPeer->GetRendererInfo(vendor, renderer, version, swapInterval);
}

void BGLView::SetSwapInterval(int32 interval)
{
	fPeer->SetSwapInterval(interval);
}

void BGLView::GetSwapInfo(int32* interval, bool* compositorPaced)
{
	fPeer->GetSwapInfo(interval, compositorPaced);
}

// The surface is a native child window: the desktop clips and moves it with
// its window, and the kit follows the window's exposure itself (a drawing
// thread waits in SwapBuffers while the window is off screen), so there is
// nothing to follow here.
void BGLView::DirectConnected(direct_buffer_info*)
{
}

void BGLView::AttachedToWindow()
{
	BView::AttachedToWindow();
}

void BGLView::DetachedFromWindow()
{
	BView::DetachedFromWindow();
}

void BGLView::FrameResized(float newWidth, float newHeight)
{
	BView::FrameResized(newWidth, newHeight);
}

void BGLView::Draw(BRect)
{
	fPeer->ShowLastFrame();
}

void BGLView::MessageReceived(BMessage* message)
{
	BView::MessageReceived(message);
}
