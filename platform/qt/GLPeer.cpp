// GLPeer: see GLPeer.h. The copy of the last frame lives in a framebuffer
// object: a blit in and a blit out touch only the framebuffer bindings, the
// read and draw buffers and the scissor test, all of which are put back, so
// the program's own state (matrices, enables, read buffer) never changes.
#include "GLPeer.h"

#include "GLWindow.h"
#include "GuiThread.h"
#include "WindowPeer.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QWidget>

#include <GLView.h>
#include <OS.h>
#include <Window.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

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

// What a blit needs and changes, saved at once and put back by Restore.
struct BlitState
{
	GLint readFramebuffer;
	GLint drawFramebuffer;
	GLboolean scissor;
	GLint readBuffer = GL_BACK;
	bool readsBack = false;

	BlitState()
	{
		glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
		glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
		scissor = glIsEnabled(GL_SCISSOR_TEST);
		if (scissor)
			glDisable(GL_SCISSOR_TEST);
	}

	// Reads come from the window's back buffer until Restore.
	void ReadFromBack(QOpenGLExtraFunctions* gl)
	{
		gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
		glGetIntegerv(GL_READ_BUFFER, &readBuffer);
		glReadBuffer(GL_BACK);
		readsBack = true;
	}

	void Restore(QOpenGLExtraFunctions* gl) const
	{
		if (readsBack)
			glReadBuffer(readBuffer);
		if (scissor)
			glEnable(GL_SCISSOR_TEST);
		gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
		gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer);
	}
};

} // namespace

GLPeer::GLPeer(BGLView* view, uint32 options)
    : fView(view), fOptions(options), fDepth(0), fCurrent(false), fLockings(0), fContext(nullptr),
      fSurface(nullptr), fRebind(nullptr), fCopyFramebuffer(0), fCopyRenderbuffer(0), fCopyWidth(0),
      fCopyHeight(0), fHasCopy(false), fCanCopy(-1), fBackKeepsFrame(false), fFrameInBack(false),
      fSwapLog(nullptr), fSwapInterval(0), fGuiContainer(nullptr), fGuiSurface(nullptr),
      fGuiFrame{0, 0, 0, 0}, fOnScreen(false), fFrameDue(true), fWaiting(false), fScreenTurns(0),
      fPaced(false), fDirect(false), fShowPending(false), fUsable(true), fResized(false), fWidth(0),
      fHeight(0), fDeviceWidth(0), fDeviceHeight(0)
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

// The surface's native window is made at once, so the context can be made
// current on it (from AttachedToWindow on) before the window is ever shown.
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
		QRect frame(fGuiFrame[0], fGuiFrame[1], fGuiFrame[2], fGuiFrame[3]);
		surface = new GLWindow(this, format);
		surface->resize(frame.size());
		surface->create();
		fGuiContainer = QWidget::createWindowContainer(surface, parent);
		fGuiContainer->setGeometry(frame);
		surface->SetContainer(fGuiContainer);
		fGuiContainer->show();
		surface->BecomeChild();
		fGuiSurface = surface;
		NoteDeviceSize();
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
		}
	});
	{
		std::lock_guard show(fShowMutex);
		fPaced = paced;
		fFrameDue = true;
		fWaiting = true;
	}
	fLock.Lock();
	fSurface = surface;
	if (context != nullptr) {
		fContext = context;
		fRebind = rebind;
	}
	bool onScreen;
	{
		std::lock_guard show(fShowMutex);
		onScreen = fOnScreen;
	}
	MakeCurrent();
	if (context != nullptr && fCurrent)
		NoteRendererInfo();
	if (context != nullptr && !paced && !onScreen && fCurrent)
		fBackKeepsFrame = SwapsKeepFrames();
	// The caller may hold the GL lock already; the context stays current then.
	if (fDepth == 0 && fContext != nullptr)
		fContext->doneCurrent();
	fLock.Unlock();
}

void GLPeer::Detach()
{
	Lock();
	DropCopy();
	fSurface = nullptr;
	Unlock();
	GuiThread::Call([this] {
		delete fGuiContainer;
		fGuiContainer = nullptr;
		fGuiSurface = nullptr;
		WindowOnScreen(false);
	});
}

// The surface is placed before this returns, so a FrameResized that follows
// draws into a surface of the new size.
void GLPeer::SetFrame(BRect frame)
{
	int32 width = static_cast<int32>(std::lround(frame.Width())) + 1;
	int32 height = static_cast<int32>(std::lround(frame.Height())) + 1;
	fWidth = width;
	fHeight = height;
	QRect pixels(static_cast<int>(std::lround(frame.left)),
	             static_cast<int>(std::lround(frame.top)), width, height);
	GuiThread::Call([this, pixels] {
		if (pixels.size() != QSize(fGuiFrame[2], fGuiFrame[3]))
			fResized = true;
		pixels.getRect(&fGuiFrame[0], &fGuiFrame[1], &fGuiFrame[2], &fGuiFrame[3]);
		if (fGuiContainer != nullptr)
			fGuiContainer->setGeometry(pixels);
		NoteDeviceSize();
	});
}

// Qt sizes a native window in device pixels as its logical size times the
// ratio, rounded.
void GLPeer::NoteDeviceSize()
{
	qreal ratio = fGuiSurface != nullptr ? fGuiSurface->devicePixelRatio() : 1.0;
	QSize device = QSize(fGuiFrame[2], fGuiFrame[3]) * ratio;
	const bool widthChanged = fDeviceWidth.exchange(device.width()) != device.width();
	const bool heightChanged = fDeviceHeight.exchange(device.height()) != device.height();
	if (widthChanged || heightChanged)
		fResized = true;
}

// Any thread.
bool GLPeer::Scaled() const
{
	return fDeviceWidth != fWidth || fDeviceHeight != fHeight;
}

// Hiding a window destroys its Wayland surfaces (X11 only unmaps them), and
// the GUI thread, which does it, never waits for a drawing thread: so the
// window's thread, which may wait, takes the GL lock first, when no thread
// is in the middle of GL work, and leaves the surface unused. The top-level
// window's next exposure gives it back.
void GLPeer::WindowHiding()
{
	bool paced;
	{
		std::lock_guard show(fShowMutex);
		paced = fPaced;
	}
	if (!paced)
		return;
	Lock();
	fUsable = false;
	Unlock();
}

// A surface made anew owes no frame callback: the next frame is due at once.
void GLPeer::SurfaceUsable(bool usable)
{
	if (!fUsable.exchange(usable) && usable)
		FrameDue();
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
		KeepFrameFromOthers();
	}
}

// With the lock just taken. A back buffer that keeps its frame is the copy
// of the last frame for as long as only its drawer draws; anyone else may
// draw into it (a pick does), so the frame is kept aside first.
void GLPeer::KeepFrameFromOthers()
{
	if (!fFrameInBack || fDrawer == std::this_thread::get_id())
		return;
	fFrameInBack = false;
	if (fCurrent)
		KeepCopy();
}

// With the lock held. A surface that is gone, or that the context cannot be
// made current on, leaves fCurrent off: the kit's own GL work is skipped
// then, and the program's GL calls go to no context, which ignores them.
void GLPeer::MakeCurrent()
{
	bool wasCurrent = fCurrent;
	fCurrent = false;
	if (fContext == nullptr || fSurface == nullptr || !fUsable)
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
	const bool scaled = Scaled();
	if (fCurrent) {
		if (fBackKeepsFrame && !scaled) {
			fFrameInBack = true;
			fDrawer = std::this_thread::get_id();
			fHasCopy = false;
		} else {
			fFrameInBack = false;
			KeepCopy();
		}
	}
	if (AwaitFrame() && fCurrent && fDirect) {
		if (scaled)
			DrawCopy();
		fContext->swapBuffers(fSurface);
		if (fSwapLog != nullptr)
			fSwapLog->push_back(system_time());
		FrameSent();
	}
	Unlock();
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
	std::unique_lock show(fShowMutex);
	if (MayPresent())
		return true;
	BWindow* window = fView->Window();
	if (!fWaiting || (window != nullptr && window->IsLocked()))
		return false;
	const uint32 turns = fScreenTurns;
	const uint32 lockings = fLockings;
	const int32 depth = fDepth;
	show.unlock();

	fDepth = 0;
	if (fContext != nullptr)
		fContext->doneCurrent();
	for (int32 i = 0; i < depth; i++)
		fLock.Unlock();
	show.lock();
	fShowChanged.wait(show, [this] { return MayPresent() || !fWaiting; });
	const bool sameScreen = fScreenTurns == turns && MayPresent();
	show.unlock();
	for (int32 i = 0; i < depth; i++)
		fLock.Lock();
	fDepth = depth;
	MakeCurrent();

	if (!fCurrent || !sameScreen)
		return false;
	// Another thread drew meanwhile (a pick draws into the back buffer).
	if (fLockings != lockings && fHasCopy)
		DrawCopy();
	return true;
}

// With fShowMutex held.
bool GLPeer::MayPresent() const
{
	return fOnScreen && fFrameDue && fUsable;
}

// With the lock held, after a swap. A paced surface takes its next frame once
// the compositor asks for one: Qt turns that into an update request, and the
// swap would otherwise wait for it with the GL lock held.
void GLPeer::FrameSent()
{
	{
		std::lock_guard show(fShowMutex);
		if (!fPaced)
			return;
		fFrameDue = false;
	}
	GuiThread::Post([this] {
		if (fGuiSurface != nullptr)
			fGuiSurface->AskForFrame();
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
	{
		std::lock_guard show(fShowMutex);
		fWaiting = false;
	}
	fShowChanged.notify_all();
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
	if (!fCurrent || !(fHasCopy || fFrameInBack) || !fDirect)
		return;
	bool mayPresent;
	{
		std::lock_guard show(fShowMutex);
		mayPresent = MayPresent();
	}
	if (!mayPresent)
		return;
	// The screen's scale changed since the frame was drawn.
	if (fFrameInBack && Scaled()) {
		fFrameInBack = false;
		KeepCopy();
	}
	if (!fFrameInBack)
		DrawCopy();
	fContext->swapBuffers(fSurface);
	FrameSent();
}

void GLPeer::WindowOnScreen(bool onScreen)
{
	{
		std::lock_guard show(fShowMutex);
		if (fOnScreen == onScreen)
			return;
		fOnScreen = onScreen;
		fScreenTurns++;
	}
	fShowChanged.notify_all();
}

void GLPeer::FrameDue()
{
	{
		std::lock_guard show(fShowMutex);
		fFrameDue = true;
	}
	fShowChanged.notify_all();
}

// With the lock held and the context current, on a new context whose window
// is not on screen yet. The driver answers the same for every surface of a
// kind, so it is asked once per set of options in the process.
bool GLPeer::SwapsKeepFrames()
{
	static std::mutex seenMutex; // guards seen; taken after nothing else
	static std::map<uint32, bool> seen;
	{
		std::lock_guard lock(seenMutex);
		auto known = seen.find(fOptions);
		if (known != seen.end())
			return known->second;
	}
	bool keeps = BackBufferKeepsFrames();
	std::lock_guard lock(seenMutex);
	seen[fOptions] = keeps;
	return keeps;
}

// With the lock held and the context current, on a new context whose window
// is not on screen yet. Whether a swap leaves the frame in the back buffer (a
// copying swap, as Mesa's software rasterizer does on X11): two frames of
// different colours are swapped and each read back from the back buffer.
// Then the back buffer is the copy of the last frame, and a frame costs no
// blit of its own. The driver does not say (its buffer age is "unknown"), so
// it is seen. A paced compositor would show these frames: it is not asked.
bool GLPeer::BackBufferKeepsFrames()
{
	GLfloat clearColor[4];
	glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
	bool keeps = true;
	for (GLfloat green : {1.0f, 0.0f}) {
		glClearColor(1, green, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT);
		fContext->swapBuffers(fSurface);
		GLubyte pixel[4] = {};
		glReadBuffer(GL_BACK);
		glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
		keeps = keeps && pixel[0] == 255 && pixel[1] == GLubyte(green * 255) && pixel[2] == 0;
	}
	glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
	glClear(GL_COLOR_BUFFER_BIT);
	return keeps;
}

// With the lock held and the context current.
bool GLPeer::CanCopy()
{
	if (fCanCopy < 0) {
		fCanCopy = fContext->format().version() >= qMakePair(3, 0) ||
		           fContext->hasExtension("GL_ARB_framebuffer_object");
		if (!fCanCopy)
			std::fprintf(stderr, "BGLView: no framebuffer objects: a re-exposed view stays "
			                     "blank until the program draws\n");
	}
	return fCanCopy == 1;
}

void GLPeer::KeepCopy()
{
	int32 width = fWidth;
	int32 height = fHeight;
	if (width <= 0 || height <= 0 || !CanCopy())
		return;
	QOpenGLExtraFunctions* gl = fContext->extraFunctions();
	if (fCopyFramebuffer == 0 || width != fCopyWidth || height != fCopyHeight) {
		GLint renderbuffer = 0;
		glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
		if (fCopyRenderbuffer == 0)
			gl->glGenRenderbuffers(1, &fCopyRenderbuffer);
		gl->glBindRenderbuffer(GL_RENDERBUFFER, fCopyRenderbuffer);
		gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
		gl->glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
		fCopyWidth = width;
		fCopyHeight = height;
	}
	BlitState saved;
	if (fCopyFramebuffer == 0) {
		gl->glGenFramebuffers(1, &fCopyFramebuffer);
		gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fCopyFramebuffer);
		gl->glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
		                              fCopyRenderbuffer);
	}
	saved.ReadFromBack(gl);
	gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fCopyFramebuffer);
	gl->glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
	                      GL_NEAREST);
	saved.Restore(gl);
	fHasCopy = true;
}

// On a scaled screen the copy fills the whole surface, smoothly: the
// program's lines are one logical pixel wide, and a sharper picture would
// take drawing at device size, which its viewport never asks for.
void GLPeer::DrawCopy()
{
	if (fCopyFramebuffer == 0)
		return;
	QOpenGLExtraFunctions* gl = fContext->extraFunctions();
	const bool scaled = Scaled();
	const GLint width = scaled ? GLint(fDeviceWidth) : fCopyWidth;
	const GLint height = scaled ? GLint(fDeviceHeight) : fCopyHeight;
	BlitState saved;
	gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
	GLint drawBuffer = GL_BACK;
	glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
	glDrawBuffer(GL_BACK);
	gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, fCopyFramebuffer);
	gl->glBlitFramebuffer(0, 0, fCopyWidth, fCopyHeight, 0, 0, width, height,
	                      GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);
	glDrawBuffer(drawBuffer);
	saved.Restore(gl);
}

// With the lock held.
void GLPeer::DropCopy()
{
	if (fCurrent && fCopyFramebuffer != 0) {
		QOpenGLExtraFunctions* gl = fContext->extraFunctions();
		gl->glDeleteFramebuffers(1, &fCopyFramebuffer);
		gl->glDeleteRenderbuffers(1, &fCopyRenderbuffer);
	}
	fCopyFramebuffer = 0;
	fCopyRenderbuffer = 0;
	fCopyWidth = 0;
	fCopyHeight = 0;
	fHasCopy = false;
	fFrameInBack = false;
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
	auto text = [](GLenum name) {
		const GLubyte* string = glGetString(name);
		return string != nullptr ? std::string(reinterpret_cast<const char*>(string)) : "";
	};
	std::lock_guard lock(fInfoMutex);
	fVendor = text(GL_VENDOR);
	fRenderer = text(GL_RENDERER);
	fVersion = text(GL_VERSION);
	fSwapInterval = fContext->format().swapInterval();
}

// The PNG is written once the GL lock is let go, so the drawing goes on meanwhile.
status_t GLPeer::SaveFrame(const char* path, std::string* reason)
{
	QImage frame;
	if (!ReadShownFrame(&frame)) {
		if (reason != nullptr)
			*reason = "the view has shown no frame yet";
		return B_ERROR;
	}
	QImageWriter writer(QString::fromLocal8Bit(path), "png");
	if (writer.write(frame))
		return B_OK;
	if (reason != nullptr)
		*reason = writer.errorString().toStdString();
	return B_ERROR;
}

// The frame on screen is the last one presented: in the back buffer while
// swaps keep it there (a lock from this thread has copied it aside and left
// it in place), or else in the copy, read as it is: on a scaled screen the
// back buffer holds the frame stretched over the device's pixels, and the
// copy the frame as the program drew it.
bool GLPeer::ReadShownFrame(QImage* image)
{
	Lock();
	const bool inBack = fFrameInBack && fWidth > 0 && fHeight > 0;
	const bool shown = fCurrent && (inBack || (fHasCopy && fCopyWidth > 0 && fCopyHeight > 0));
	if (shown) {
		const int32 width = inBack ? int32(fWidth) : fCopyWidth;
		const int32 height = inBack ? int32(fHeight) : fCopyHeight;
		QImage frame(width, height, QImage::Format_RGBX8888);
		QOpenGLExtraFunctions* gl = fContext->extraFunctions();
		BlitState saved;
		if (inBack)
			saved.ReadFromBack(gl);
		else
			gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, fCopyFramebuffer);
		GLint alignment = 4;
		glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
		glPixelStorei(GL_PACK_ALIGNMENT, 4);
		glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.bits());
		glPixelStorei(GL_PACK_ALIGNMENT, alignment);
		saved.Restore(gl);
		*image = frame.mirrored(false, true);
	}
	Unlock();
	return shown;
}

} // namespace BPrivate
