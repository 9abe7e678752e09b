// OffscreenGLPeer: see OffscreenGLPeer.h. The program's GL calls go through
// the same libGL as on a display: the GL dispatch follows whichever context
// is current, GLX or EGL.
#define GL_GLEXT_PROTOTYPES 1
#include "OffscreenGLPeer.h"

#include <QImage>

#include <EGL/eglext.h>
#include <GL/glext.h>

#include <GLView.h>

#include <cmath>
#include <cstdio>

namespace BPrivate {

namespace {

// Mesa's surfaceless platform needs no display, no window system and no
// device node (it falls back to its software renderer). One for the process:
// EGL hands out the same display for the same platform, and it is never
// terminated, as the drivers on a display stay loaded (AppPeer).
EGLDisplay SurfacelessDisplay()
{
	static const EGLDisplay display = [] {
		auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
		    eglGetProcAddress("eglGetPlatformDisplayEXT"));
		if (getDisplay == nullptr)
			return EGL_NO_DISPLAY;
		EGLDisplay made = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
		if (made != EGL_NO_DISPLAY && eglInitialize(made, nullptr, nullptr) != EGL_TRUE)
			return EGL_NO_DISPLAY;
		return made;
	}();
	return display;
}

GLenum DepthFormat(uint32 options)
{
	const bool depth = (options & BGL_DEPTH) != 0;
	const bool stencil = (options & BGL_STENCIL) != 0;
	if (depth && stencil)
		return GL_DEPTH24_STENCIL8;
	if (depth)
		return GL_DEPTH_COMPONENT24;
	return stencil ? GLenum(GL_STENCIL_INDEX8) : GLenum(0);
}

GLenum DepthAttachment(GLenum format)
{
	if (format == GL_DEPTH24_STENCIL8)
		return GL_DEPTH_STENCIL_ATTACHMENT;
	return format == GL_STENCIL_INDEX8 ? GL_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
}

} // namespace

OffscreenGLPeer::OffscreenGLPeer(BGLView*, uint32 options)
    : fOptions(options), fDepth(0), fCurrent(false), fDisplay(EGL_NO_DISPLAY),
      fContext(EGL_NO_CONTEXT), fAttached(false), fDrawFramebuffer(0),
      fShownFramebuffer(0), fRenderbuffers{0, 0, 0}, fBufferWidth(0), fBufferHeight(0),
      fSized(false), fHasFrame(false), fSwapLog(nullptr), fDirect(false), fWidth(0), fHeight(0)
{
}

OffscreenGLPeer::~OffscreenGLPeer()
{
	if (fContext == EGL_NO_CONTEXT)
		return;
	Lock();
	DeleteBuffers();
	Unlock();
	eglDestroyContext(fDisplay, fContext);
}

void OffscreenGLPeer::Attach(WindowPeer*)
{
	fLock.Lock();
	fAttached = true;
	if (fContext == EGL_NO_CONTEXT && MakeContext()) {
		MakeCurrent();
		NoteRendererInfo();
		if (fDepth == 0)
			eglMakeCurrent(fDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
	}
	fLock.Unlock();
}

bool OffscreenGLPeer::MakeContext()
{
	fDisplay = SurfacelessDisplay();
	if (fDisplay != EGL_NO_DISPLAY && eglBindAPI(EGL_OPENGL_API) == EGL_TRUE) {
		const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
		                             EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
		fContext = eglCreateContext(fDisplay, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
	}
	if (fContext != EGL_NO_CONTEXT)
		return true;
	std::fprintf(stderr,
	             "BGLView: no OpenGL context without a display (Mesa's EGL, "
	             "surfaceless platform) with the options 0x%x\n",
	             static_cast<unsigned>(fOptions));
	return false;
}

void OffscreenGLPeer::Detach()
{
	Lock();
	fAttached = false;
	fHasFrame = false;
	Unlock();
}

void OffscreenGLPeer::SetFrame(BRect frame)
{
	fWidth = static_cast<int32>(std::lround(frame.Width())) + 1;
	fHeight = static_cast<int32>(std::lround(frame.Height())) + 1;
}

void OffscreenGLPeer::Lock()
{
	fLock.Lock();
	if (fDepth++ == 0)
		MakeCurrent();
}

// With the lock held. Detached, the context is not made current, and the
// program's GL calls go to no context, which ignores them.
void OffscreenGLPeer::MakeCurrent()
{
	fCurrent = fAttached && fContext != EGL_NO_CONTEXT &&
	           eglMakeCurrent(fDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, fContext) == EGL_TRUE;
	if (fCurrent)
		SizeBuffers();
}

void OffscreenGLPeer::Unlock()
{
	if (!fLock.IsLocked()) {
		std::fprintf(stderr, "BGLView: UnlockGL from a thread that does not hold the GL lock\n");
		return;
	}
	if (--fDepth == 0 && fCurrent) {
		eglMakeCurrent(fDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
		fCurrent = false;
	}
	fLock.Unlock();
}

// With the context current: the buffers follow the view's frame, and the
// program draws into the drawn one from then on, as into a window's back
// buffer. A new size loses both frames, as a resized window's does.
void OffscreenGLPeer::SizeBuffers()
{
	const int32 width = fWidth;
	const int32 height = fHeight;
	if (width <= 0 || height <= 0 || (width == fBufferWidth && height == fBufferHeight))
		return;
	// A context's viewport starts as its first surface's size.
	const bool first = fDrawFramebuffer == 0 && fBufferWidth == 0 && !fSized;
	DeleteBuffers();
	const GLenum depthFormat = DepthFormat(fOptions);
	glGenRenderbuffers(3, fRenderbuffers);
	glGenFramebuffers(1, &fDrawFramebuffer);
	glGenFramebuffers(1, &fShownFramebuffer);
	for (GLuint framebuffer : {fShownFramebuffer, fDrawFramebuffer}) {
		const GLuint colour = fRenderbuffers[framebuffer == fDrawFramebuffer ? 0 : 2];
		glBindRenderbuffer(GL_RENDERBUFFER, colour);
		glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
		glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
		glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
	}
	if (depthFormat != 0) {
		glBindRenderbuffer(GL_RENDERBUFFER, fRenderbuffers[1]);
		glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, width, height);
		glFramebufferRenderbuffer(GL_FRAMEBUFFER, DepthAttachment(depthFormat), GL_RENDERBUFFER,
		                          fRenderbuffers[1]);
	}
	glBindRenderbuffer(GL_RENDERBUFFER, 0);
	if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
		std::fprintf(stderr, "BGLView: the offscreen frame buffer of %dx%d is not complete\n",
		             int(width), int(height));
	if (first)
		glViewport(0, 0, width, height);
	fSized = true;
	fBufferWidth = width;
	fBufferHeight = height;
	fHasFrame = false;
}

// With the context current.
void OffscreenGLPeer::DeleteBuffers()
{
	if (fDrawFramebuffer == 0)
		return;
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	glDeleteFramebuffers(1, &fDrawFramebuffer);
	glDeleteFramebuffers(1, &fShownFramebuffer);
	glDeleteRenderbuffers(3, fRenderbuffers);
	fDrawFramebuffer = fShownFramebuffer = 0;
	fBufferWidth = fBufferHeight = 0;
}

// The program's scissor test would clip the copy; it is put back after.
void OffscreenGLPeer::SwapBuffers()
{
	Lock();
	if (fCurrent && fDirect && fDrawFramebuffer != 0) {
		const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
		glDisable(GL_SCISSOR_TEST);
		glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fShownFramebuffer);
		glBlitFramebuffer(0, 0, fBufferWidth, fBufferHeight, 0, 0, fBufferWidth, fBufferHeight,
		                  GL_COLOR_BUFFER_BIT, GL_NEAREST);
		glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fDrawFramebuffer);
		if (scissor)
			glEnable(GL_SCISSOR_TEST);
		glFinish();
		fHasFrame = true;
		if (fSwapLog != nullptr)
			fSwapLog->push_back(system_time());
	}
	Unlock();
}

void OffscreenGLPeer::SetDirectMode(bool enabled)
{
	fDirect = enabled;
}

void OffscreenGLPeer::ShowLastFrame()
{
}

void OffscreenGLPeer::SetSwapLog(std::vector<bigtime_t>* log)
{
	Lock();
	fSwapLog = log;
	Unlock();
}

bool OffscreenGLPeer::ReadShownFrame(QImage* image)
{
	Lock();
	const bool shown = fCurrent && fHasFrame;
	if (shown) {
		QImage frame(fBufferWidth, fBufferHeight, QImage::Format_RGBX8888);
		GLint alignment = 4;
		glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
		glPixelStorei(GL_PACK_ALIGNMENT, 4);
		glBindFramebuffer(GL_READ_FRAMEBUFFER, fShownFramebuffer);
		glReadPixels(0, 0, fBufferWidth, fBufferHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.bits());
		glBindFramebuffer(GL_READ_FRAMEBUFFER, fDrawFramebuffer);
		glPixelStorei(GL_PACK_ALIGNMENT, alignment);
		*image = frame.mirrored(false, true);
	}
	Unlock();
	return shown;
}

// With the lock held and the new context current.
void OffscreenGLPeer::NoteRendererInfo()
{
	std::lock_guard lock(fInfoMutex);
	ReadRendererInfo(&fVendor, &fRenderer, &fVersion);
}

void OffscreenGLPeer::GetRendererInfo(std::string* vendor, std::string* renderer,
                                      std::string* version, int32* swapInterval)
{
	std::lock_guard lock(fInfoMutex);
	*vendor = fVendor;
	*renderer = fRenderer;
	*version = fVersion;
	*swapInterval = 0;
}

void OffscreenGLPeer::SetSwapInterval(int32)
{
}

void OffscreenGLPeer::GetSwapInfo(int32* interval, bool* compositorPaced)
{
	*interval = 0;
	*compositorPaced = false;
}

BRect OffscreenGLPeer::DeviceBounds() const
{
	return BRect(0, 0, float(fWidth - 1), float(fHeight - 1));
}

float OffscreenGLPeer::DeviceScale() const
{
	return 1;
}

} // namespace BPrivate
