// BView: the kit's own view tree. Frames, resizing modes and hooks live here;
// a native object (menu bar, OpenGL surface), if the view has one, is only
// told where the frame went. It never waits for the GUI thread but to attach
// or detach a native object.
#include <View.h>

#include "NativeView.h"
#include "WindowPeer.h"

#include <ThreadRules.h>
#include <Window.h>

#include <algorithm>
#include <cstdio>

namespace {

// One nibble of the resizing mode: far is the code of following the right
// (or bottom) edge; 5 is the centre, anything else keeps the edge in place.
float EdgeShift(uint32 nibble, uint32 far, float delta)
{
	if (nibble == far)
		return delta;
	if (nibble == 5)
		return delta / 2;
	return 0;
}

// A view in a window is changed only by a thread that holds the window's lock
// (its own looper's, in a hook, or one that locked it).
constexpr const char* kWindowLockRule = "a view in a window is changed with the window locked";

bool LockedByCaller(const BWindow* window)
{
	return window == nullptr || window->IsLocked();
}

} // namespace

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BHandler(name), fFrame(frame), fResizingMode(resizingMode), fFlags(flags), fParent(nullptr),
      fWindow(nullptr), fNative(nullptr)
{
}

BView::~BView()
{
	if (fParent != nullptr)
		fParent->RemoveChild(this);
	else if (fWindow != nullptr)
		Detach();
	for (BView* child : fChildren) {
		child->fParent = nullptr;
		delete child;
	}
}

void BView::AddChild(BView* child)
{
	THREAD_RULE(LockedByCaller(fWindow), kWindowLockRule);
	if (child == nullptr || child == this || child->fParent != nullptr) {
		std::fprintf(stderr, "BView \"%s\": AddChild of a view that has a parent already\n",
		             Name());
		return;
	}
	fChildren.push_back(child);
	child->fParent = this;
	if (fWindow != nullptr)
		child->Attach(fWindow);
}

bool BView::RemoveChild(BView* child)
{
	THREAD_RULE(LockedByCaller(fWindow), kWindowLockRule);
	auto found = std::find(fChildren.begin(), fChildren.end(), child);
	if (child == nullptr || found == fChildren.end())
		return false;
	if (child->fWindow != nullptr)
		child->Detach();
	// The child's hooks may have changed the list.
	fChildren.erase(std::find(fChildren.begin(), fChildren.end(), child));
	child->fParent = nullptr;
	return true;
}

BView* BView::Parent() const
{
	return fParent;
}

BWindow* BView::Window() const
{
	return fWindow;
}

int32 BView::CountChildren() const
{
	return static_cast<int32>(fChildren.size());
}

BView* BView::ChildAt(int32 index) const
{
	if (index < 0 || index >= CountChildren())
		return nullptr;
	return fChildren[index];
}

// Children are attached after their parent's hook, which may add children of
// its own; those are attached by AddChild already.
void BView::Attach(BWindow* window)
{
	fWindow = window;
	window->AddHandler(this);
	// The native object learns its frame first, so it is made at its size.
	if (fNative != nullptr) {
		UpdateNativeGeometry();
		fNative->Attach(window->Peer());
	}
	AttachedToWindow();
	for (size_t i = 0; i < fChildren.size(); i++) {
		if (fChildren[i]->fWindow == nullptr)
			fChildren[i]->Attach(window);
	}
}

// The hooks run while the native object still exists: an OpenGL view stops
// its drawing there before its surface goes.
void BView::Detach()
{
	if (fNative != nullptr)
		fNative->Detaching();
	DetachedFromWindow();
	for (size_t i = 0; i < fChildren.size(); i++) {
		if (fChildren[i]->fWindow != nullptr)
			fChildren[i]->Detach();
	}
	if (fNative != nullptr)
		fNative->Detach();
	fWindow->ReleaseMouse(this);
	fWindow->RemoveHandler(this);
	fWindow = nullptr;
}

BRect BView::Frame() const
{
	return fFrame;
}

BRect BView::Bounds() const
{
	return BRect(0, 0, fFrame.Width(), fFrame.Height());
}

void BView::MoveTo(float x, float y)
{
	THREAD_RULE(LockedByCaller(fWindow), kWindowLockRule);
	if (x == fFrame.left && y == fFrame.top)
		return;
	fFrame.OffsetTo(x, y);
	UpdateNativeGeometry();
}

void BView::ResizeTo(float width, float height)
{
	THREAD_RULE(LockedByCaller(fWindow), kWindowLockRule);
	float dw = width - fFrame.Width();
	float dh = height - fFrame.Height();
	if (dw == 0 && dh == 0)
		return;
	fFrame.right = fFrame.left + width;
	fFrame.bottom = fFrame.top + height;
	std::vector<BView*> resized{this};
	for (BView* child : fChildren)
		child->ParentResized(dw, dh, &resized);
	UpdateNativeGeometry();
	NotifyResized(resized);
}

void BView::ResizeBy(float dw, float dh)
{
	ResizeTo(fFrame.Width() + dw, fFrame.Height() + dh);
}

void BView::GetPreferredSize(float* width, float* height)
{
	if (width != nullptr)
		*width = fFrame.Width();
	if (height != nullptr)
		*height = fFrame.Height();
}

void BView::ResizeToPreferred()
{
	float width = fFrame.Width();
	float height = fFrame.Height();
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}

uint32 BView::ResizingMode() const
{
	return fResizingMode;
}

uint32 BView::Flags() const
{
	return fFlags;
}

void BView::ParentResized(float dw, float dh, std::vector<BView*>* resized)
{
	BRect old = fFrame;
	fFrame.top += EdgeShift((fResizingMode >> 12) & 0xf, 3, dh);
	fFrame.left += EdgeShift((fResizingMode >> 8) & 0xf, 4, dw);
	fFrame.bottom += EdgeShift((fResizingMode >> 4) & 0xf, 3, dh);
	fFrame.right += EdgeShift(fResizingMode & 0xf, 4, dw);
	float ownDw = fFrame.Width() - old.Width();
	float ownDh = fFrame.Height() - old.Height();
	if (ownDw == 0 && ownDh == 0)
		return;
	resized->push_back(this);
	for (BView* child : fChildren)
		child->ParentResized(ownDw, ownDh, resized);
}

void BView::NotifyResized(const std::vector<BView*>& resized)
{
	for (BView* view : resized)
		view->FrameResized(view->fFrame.Width(), view->fFrame.Height());
}

void BView::UpdateNativeGeometry()
{
	if (fWindow == nullptr)
		return;
	if (fNative != nullptr) {
		BPoint origin = WindowOffset();
		fNative->SetFrame(BRect(origin, origin + BPoint(fFrame.Width(), fFrame.Height())));
	}
	for (BView* child : fChildren)
		child->UpdateNativeGeometry();
}

BPoint BView::WindowOffset() const
{
	BPoint origin;
	for (const BView* view = this; view != nullptr; view = view->fParent)
		origin = origin + view->fFrame.LeftTop();
	return origin;
}

void BView::ConvertToScreen(BPoint* point) const
{
	*point = ConvertToScreen(*point);
}

BPoint BView::ConvertToScreen(BPoint point) const
{
	BPoint screen = point + WindowOffset();
	if (fWindow != nullptr)
		screen = screen + fWindow->Frame().LeftTop();
	return screen;
}

void BView::ConvertFromScreen(BPoint* point) const
{
	*point = *point - WindowOffset();
	if (fWindow != nullptr)
		*point = *point - fWindow->Frame().LeftTop();
}

void BView::ConvertToParent(BPoint* point) const
{
	*point = *point + fFrame.LeftTop();
}

status_t BView::SetMouseEventMask(uint32 mask, uint32 options)
{
	THREAD_RULE(LockedByCaller(fWindow), kWindowLockRule);
	if (fWindow == nullptr)
		return B_ERROR;
	if (mask & B_POINTER_EVENTS) {
		fWindow->fMouseView = this;
		fWindow->fPeer->SetLatestMoveOnly((options & B_NO_POINTER_HISTORY) != 0);
	}
	return B_OK;
}

void BView::AttachedToWindow()
{
}

void BView::DetachedFromWindow()
{
}

void BView::Draw(BRect)
{
}

void BView::MouseDown(BPoint)
{
}

void BView::MouseMoved(BPoint, uint32, const BMessage*)
{
}

void BView::MouseUp(BPoint)
{
}

void BView::FrameResized(float, float)
{
}

void BView::Pulse()
{
}

void BView::MessageReceived(BMessage* message)
{
	BHandler::MessageReceived(message);
}

BPrivate::NativeView* BView::Native() const
{
	return fNative;
}

void BView::SetNative(BPrivate::NativeView* native)
{
	fNative = native;
}
