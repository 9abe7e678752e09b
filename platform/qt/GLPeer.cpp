// GLPeer: see GLPeer.h.
#include "GLPeer.h"

#include "GLWindow.h"
#include "KitMessages.h"
#include "SwapControl.h"
#include "GuiThread.h"
#include "WindowPeer.h"

#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QWidget>

#include <GLView.h>
#include <Message.h>
#include <OS.h>
#include <Window.h>

#include <cmath>
#include <cstdio>
#include <mutex>

namespace BPrivate {

namespace {

QSurfaceFormat FormatFor(uint32 options)
{
	QSurfaceFormat format = QSurfaceFormat::defaultFormat();
	format.setProfile(QSurfaceFormat::CompatibilityProfile);
	format.setSwapBehavior((options & BGL_DOUBLE) ? QSurfaceFormat::DoubleBuffer
	                                              : QSurfaceFormat::SingleBuffer);
	format.setDepthBufferSize((options & BGL_DEPTH) ? 24 : 0);
	format.setAlphaBufferSize((options & BGL_ALPHA) ? 8 : 0);
	format.setStencilBufferSize((options & BGL_STENCIL) ? 8 : 0);
	format.setSwapInterval(1);
	return format;
}

} // namespace

GLPeer::GLPeer(BGLView* view, uint32 options)
    : fView(view), fOptions(options), fDepth(0), fCurrent(false), fLockings(0), fContext(nullptr),
      fSurface(nullptr), fRebind(nullptr), fSwapLog(nullptr), fSwapInterval(0), fReportedInterval(-1), fDirect(false),
      fShowPending(false), fResized(false), fRescaled(false)
{
}

GLPeer::~GLPeer()
{
	if (fSurface != nullptr)
		Detach();
	QOpenGLContext* context = fContext;
	QOffscreenSurface* rebind = fRebind;
	if (context != nullptr)
		GuiThread::Call([context, rebind] {
			delete context;
			delete rebind;
		});
}

// The context is made current on the new surface at once, so the view can
// draw from AttachedToWindow on, before the window is ever shown.
void GLPeer::Attach(WindowPeer* window)
{
	QWidget* parent = window->Widget();
	if (parent == nullptr)
		return;
	QSurfaceFormat format = FormatFor(fOptions);
	fLock.Lock();
	bool needsContext = fContext == nullptr;
	fLock.Unlock();
	GLWindow* surface = nullptr;
	QOpenGLContext* context = nullptr;
	QOffscreenSurface* rebind = nullptr;
	bool paced = false;
	GuiThread::Call([&] {
		surface = fHost.Make(this, parent, format);
		paced = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
		if (!needsContext)
			return;
		rebind = new QOffscreenSurface;
		rebind->setFormat(format);
		rebind->create();
		context = new QOpenGLContext;
		context->setFormat(format);
		if (!context->create()) {
			std::fprintf(stderr, "BGLView: no OpenGL context with the options 0x%x\n",
			             static_cast<unsigned>(fOptions));
			delete context;
			context = nullptr;
			delete rebind;
			rebind = nullptr;
		}
	});
	fGate.Opened(paced);
	fLock.Lock();
	fSurface = surface;
	if (context != nullptr) {
		fContext = context;
		fRebind = rebind;
	}
	const bool onScreen = fGate.OnScreen();
	MakeCurrent();
	if (context != nullptr && fCurrent)
		NoteRendererInfo();
	if (context != nullptr && !paced && !onScreen && fCurrent)
		fCopy.LearnSwaps(fContext, fSurface, fOptions);
	// The caller may hold the GL lock already; the context stays current then.
	if (fDepth == 0 && fContext != nullptr)
		fContext->doneCurrent();
	fLock.Unlock();
}

void GLPeer::Detach()
{
	Lock();
	fCopy.Drop(fContext, fCurrent);
	fSurface = nullptr;
	Unlock();
	GuiThread::Call([this] {
		fHost.Destroy();
		fGate.WindowOnScreen(false);
	});
}

// The surface is placed before this returns, so a FrameResized that follows
// draws into a surface of the new size.
void GLPeer::SetFrame(BRect frame)
{
	int32 width = static_cast<int32>(std::lround(frame.Width())) + 1;
	int32 height = static_cast<int32>(std::lround(frame.Height())) + 1;
	QRect pixels(static_cast<int>(std::lround(frame.left)),
	             static_cast<int>(std::lround(frame.top)), width, height);
	GuiThread::Call([this, pixels] {
		if (fHost.Place(pixels))
			fResized = true;
	});
}

bool GLPeer::NoteDeviceSize()
{
	if (!fHost.NoteDeviceSize())
		return false;
	fResized = true;
	fRescaled = true;
	return true;
}

// Any thread.
SurfaceSize GLPeer::Size() const
{
	return {fHost.DeviceWidth(), fHost.DeviceHeight()};
}

BRect GLPeer::DeviceBounds() const
{
	return BRect(0, 0, float(fHost.DeviceWidth() - 1), float(fHost.DeviceHeight() - 1));
}

float GLPeer::DeviceScale() const
{
	return fHost.Scale();
}

// Hiding a window destroys its Wayland surfaces (X11 only unmaps them), and
// the GUI thread, which does it, never waits for a drawing thread: so the
// window's thread, which may wait, takes the GL lock first, when no thread
// is in the middle of GL work, and leaves the surface unused. The top-level
// window's next exposure gives it back.
void GLPeer::WindowHiding()
{
	if (!fGate.Paced())
		return;
	Lock();
	fGate.SurfaceUsable(false);
	Unlock();
}

void GLPeer::Lock()
{
	fLock.Lock();
	Entered();
}

bool GLPeer::TryLock()
{
	if (fLock.LockWithTimeout(0) != B_OK)
		return false;
	Entered();
	return true;
}

// With the lock just taken.
void GLPeer::Entered()
{
	if (fDepth++ == 0) {
		fLockings++;
		MakeCurrent();
		fCopy.KeepFromOthers(fContext, fCurrent, Size());
	}
}

// With the lock held. A surface that is gone, or that the context cannot be
// made current on, leaves fCurrent off: the kit's own GL work is skipped
// then, and the program's GL calls go to no context, which ignores them.
void GLPeer::MakeCurrent()
{
	bool wasCurrent = fCurrent;
	fCurrent = false;
	if (fContext == nullptr || fSurface == nullptr || !fGate.Usable())
		return;
	if (fResized.exchange(false) && fRebind != nullptr)
		fContext->makeCurrent(fRebind);
	fCurrent = fContext->makeCurrent(fSurface);
	if (!fCurrent && wasCurrent)
		std::fprintf(stderr, "BGLView: the OpenGL context cannot be made current\n");
}

void GLPeer::Unlock()
{
	if (!fLock.IsLocked()) {
		std::fprintf(stderr, "BGLView: UnlockGL from a thread that does not hold the GL lock\n");
		return;
	}
	// A re-show asked for while this thread held the lock was left to it.
	// Done before the lock goes: once it is free the view may be deleted.
	if (fDepth == 1 && fShowPending.exchange(false))
		PresentCopy();
	if (--fDepth == 0 && fContext != nullptr)
		fContext->doneCurrent();
	fLock.Unlock();
}

void GLPeer::SwapBuffers()
{
	Lock();
	if (fCurrent)
		fCopy.FrameDrawn(fContext, Size());
	if (AwaitFrame() && fCurrent && fDirect) {
		fContext->swapBuffers(fSurface);
		if (fSwapLog != nullptr)
			fSwapLog->push_back(system_time());
		FrameSent();
		if (fRescaled.exchange(false))
			RedrawRescaled();
	}
	Unlock();
}

// With the lock held, on the thread that swapped.
void GLPeer::RedrawRescaled()
{
	BWindow* window = fView->Window();
	if (window == nullptr)
		return;
	BMessage rescaled(kMsgViewRescaled);
	rescaled.AddPointer("be:view", fView);
	window->PostMessage(&rescaled);
}

// With the lock held. True when the frame in the back buffer may go to the
// screen now, direct mode aside. Otherwise the caller waits here, holding
// none of the GL lock, until it may or the view leaves; a caller that holds
// its window's lock never waits (its window could not show meanwhile). A frame
// drawn before the window went off or on screen is not shown: it may be
// older than what the window has seen since (a resize), so the next frame,
// drawn from what is current, is the first one shown.
bool GLPeer::AwaitFrame()
{
	uint32 turns;
	const PresentGate::Answer answer = fGate.Ask(&turns);
	if (answer != PresentGate::Answer::kWait)
		return answer == PresentGate::Answer::kPresent;
	BWindow* window = fView->Window();
	if (window != nullptr && window->IsLocked())
		return false;
	const uint32 lockings = fLockings;
	const int32 depth = fDepth;

	fDepth = 0;
	if (fContext != nullptr)
		fContext->doneCurrent();
	for (int32 i = 0; i < depth; i++)
		fLock.Unlock();
	const bool sameScreen = fGate.Wait(turns);
	for (int32 i = 0; i < depth; i++)
		fLock.Lock();
	fDepth = depth;
	MakeCurrent();

	if (!fCurrent || !sameScreen)
		return false;
	// Another thread drew meanwhile (a pick draws into the back buffer).
	if (fLockings != lockings && fCopy.HasCopy())
		fCopy.Draw(fContext);
	return true;
}

// With the lock held, after a swap. A paced surface takes its next frame once
// the compositor asks for one: Qt turns that into an update request, and the
// swap would otherwise wait for it with the GL lock held.
void GLPeer::FrameSent()
{
	if (!fGate.FrameSent())
		return;
	GuiThread::Post([this] {
		if (GLWindow* surface = fHost.Surface())
			surface->AskForFrame();
	});
}

void GLPeer::SetDirectMode(bool enabled)
{
	bool wasEnabled = fDirect.exchange(enabled);
	// Turned on, the view shows at once what was drawn while it was off.
	if (!wasEnabled && enabled)
		ShowLastFrame();
}

void GLPeer::Detaching()
{
	fGate.Closed();
}

// Never waits: a frame that may not go to the screen now is shown by the
// next exposure.
// Never waits for the GL lock: a thread that holds it (the render thread in
// a frame) shows the copy before it lets go, so the window thread goes on at
// once (a quit queued behind an exposure would otherwise wait for a frame).
void GLPeer::ShowLastFrame()
{
	fShowPending = true;
	if (!TryLock())
		return;
	fShowPending = false;
	PresentCopy();
	Unlock();
}

// With the lock held.
void GLPeer::PresentCopy()
{
	if (!fCurrent || !fCopy.HasFrame() || !fDirect || !fGate.MayPresent())
		return;
	fCopy.PutBack(fContext);
	fContext->swapBuffers(fSurface);
	FrameSent();
}

void GLPeer::SetSwapLog(std::vector<bigtime_t>* log)
{
	Lock();
	fSwapLog = log;
	Unlock();
}

void GLPeer::GetRendererInfo(std::string* vendor, std::string* renderer, std::string* version,
                             int32* swapInterval)
{
	std::lock_guard lock(fInfoMutex);
	*vendor = fVendor;
	*renderer = fRenderer;
	*version = fVersion;
	*swapInterval = fSwapInterval;
}

// With the lock held and the new context current.
void GLPeer::NoteRendererInfo()
{
	std::lock_guard lock(fInfoMutex);
	ReadRendererInfo(&fVendor, &fRenderer, &fVersion);
	fSwapInterval = fContext->format().swapInterval();
	fReportedInterval = SwapControl::Reported();
}

void GLPeer::SetSwapInterval(int32 interval)
{
	Lock();
	if (fCurrent && !fGate.Paced())
		SwapControl::Ask(interval);
	const int32 reported = fCurrent ? SwapControl::Reported() : -1;
	Unlock();
	std::lock_guard lock(fInfoMutex);
	fReportedInterval = reported;
}

void GLPeer::GetSwapInfo(int32* interval, bool* compositorPaced)
{
	*compositorPaced = fGate.Paced();
	std::lock_guard lock(fInfoMutex);
	*interval = fReportedInterval;
}

bool GLPeer::ReadShownFrame(QImage* image)
{
	Lock();
	const bool shown = fCurrent && fCopy.Read(fContext, Size(), image);
	Unlock();
	return shown;
}

} // namespace BPrivate
