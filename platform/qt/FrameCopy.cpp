// FrameCopy: see FrameCopy.h. A blit in and a blit out touch only the
// framebuffer bindings, the read and draw buffers and the scissor test, all
// of which are put back, so the program's own state (matrices, enables, read
// buffer) never changes.
#include "FrameCopy.h"

#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include <cstdio>
#include <map>
#include <mutex>

namespace BPrivate {

namespace {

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

// Whether a swap leaves the frame in the back buffer (a copying swap, as
// Mesa's software rasterizer does on X11): two frames of different colours
// are swapped and each read back from the back buffer. Then the back buffer
// is the copy of the last frame, and a frame costs no blit of its own. The
// driver does not say (its buffer age is "unknown"), so it is seen. A paced
// compositor would show these frames: it is not asked.
bool BackBufferKeepsFrames(QOpenGLContext* context, QSurface* surface)
{
	GLfloat clearColor[4];
	glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
	bool keeps = true;
	for (GLfloat green : {1.0f, 0.0f}) {
		glClearColor(1, green, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT);
		context->swapBuffers(surface);
		GLubyte pixel[4] = {};
		glReadBuffer(GL_BACK);
		glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
		keeps = keeps && pixel[0] == 255 && pixel[1] == GLubyte(green * 255) && pixel[2] == 0;
	}
	glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
	glClear(GL_COLOR_BUFFER_BIT);
	return keeps;
}

} // namespace

FrameCopy::FrameCopy()
    : fFramebuffer(0), fRenderbuffer(0), fWidth(0), fHeight(0), fHasCopy(false), fCanCopy(-1),
      fBackKeepsFrame(false), fFrameInBack(false)
{
}

// The driver answers the same for every surface of a kind, so it is asked
// once per set of options in the process.
void FrameCopy::LearnSwaps(QOpenGLContext* context, QSurface* surface, uint32 options)
{
	static std::mutex seenMutex; // guards seen; innermost (docs/threads.md)
	static std::map<uint32, bool> seen;
	{
		std::lock_guard lock(seenMutex);
		auto known = seen.find(options);
		if (known != seen.end()) {
			fBackKeepsFrame = known->second;
			return;
		}
	}
	fBackKeepsFrame = BackBufferKeepsFrames(context, surface);
	std::lock_guard lock(seenMutex);
	seen[options] = fBackKeepsFrame;
}

void FrameCopy::FrameDrawn(QOpenGLContext* context, const SurfaceSize& size)
{
	if (fBackKeepsFrame) {
		fFrameInBack = true;
		fDrawer = std::this_thread::get_id();
		fHasCopy = false;
	} else {
		fFrameInBack = false;
		Keep(context, size);
	}
}

void FrameCopy::KeepFromOthers(QOpenGLContext* context, bool current, const SurfaceSize& size)
{
	if (!fFrameInBack || fDrawer == std::this_thread::get_id())
		return;
	fFrameInBack = false;
	if (current)
		Keep(context, size);
}

void FrameCopy::PutBack(QOpenGLContext* context)
{
	if (!fFrameInBack)
		Draw(context);
}

bool FrameCopy::CanCopy(QOpenGLContext* context)
{
	if (fCanCopy < 0) {
		fCanCopy = context->format().version() >= qMakePair(3, 0) ||
		           context->hasExtension("GL_ARB_framebuffer_object");
		if (!fCanCopy)
			std::fprintf(stderr, "BGLView: no framebuffer objects: a re-exposed view stays "
			                     "blank until the program draws\n");
	}
	return fCanCopy == 1;
}

void FrameCopy::Keep(QOpenGLContext* context, const SurfaceSize& size)
{
	const int32 width = size.width;
	const int32 height = size.height;
	if (width <= 0 || height <= 0 || !CanCopy(context))
		return;
	QOpenGLExtraFunctions* gl = context->extraFunctions();
	if (fFramebuffer == 0 || width != fWidth || height != fHeight) {
		GLint renderbuffer = 0;
		glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
		if (fRenderbuffer == 0)
			gl->glGenRenderbuffers(1, &fRenderbuffer);
		gl->glBindRenderbuffer(GL_RENDERBUFFER, fRenderbuffer);
		gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
		gl->glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
		fWidth = width;
		fHeight = height;
	}
	BlitState saved;
	if (fFramebuffer == 0) {
		gl->glGenFramebuffers(1, &fFramebuffer);
		gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fFramebuffer);
		gl->glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
		                              fRenderbuffer);
	}
	saved.ReadFromBack(gl);
	gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fFramebuffer);
	gl->glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
	                      GL_NEAREST);
	saved.Restore(gl);
	fHasCopy = true;
}

void FrameCopy::Draw(QOpenGLContext* context)
{
	if (fFramebuffer == 0)
		return;
	QOpenGLExtraFunctions* gl = context->extraFunctions();
	BlitState saved;
	gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
	GLint drawBuffer = GL_BACK;
	glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
	glDrawBuffer(GL_BACK);
	gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, fFramebuffer);
	gl->glBlitFramebuffer(0, 0, fWidth, fHeight, 0, 0, fWidth, fHeight, GL_COLOR_BUFFER_BIT,
	                      GL_NEAREST);
	glDrawBuffer(drawBuffer);
	saved.Restore(gl);
}

void FrameCopy::Drop(QOpenGLContext* context, bool current)
{
	if (current && fFramebuffer != 0) {
		QOpenGLExtraFunctions* gl = context->extraFunctions();
		gl->glDeleteFramebuffers(1, &fFramebuffer);
		gl->glDeleteRenderbuffers(1, &fRenderbuffer);
	}
	fFramebuffer = 0;
	fRenderbuffer = 0;
	fWidth = 0;
	fHeight = 0;
	fHasCopy = false;
	fFrameInBack = false;
}

// The frame on screen is the last one presented: in the back buffer while
// swaps keep it there (a lock from this thread has copied it aside and left
// it in place), or else in the copy.
bool FrameCopy::Read(QOpenGLContext* context, const SurfaceSize& size, QImage* image)
{
	const bool inBack = fFrameInBack && size.width > 0 && size.height > 0;
	if (!inBack && !(fHasCopy && fWidth > 0 && fHeight > 0))
		return false;
	const int32 width = inBack ? size.width : fWidth;
	const int32 height = inBack ? size.height : fHeight;
	QImage frame(width, height, QImage::Format_RGBX8888);
	QOpenGLExtraFunctions* gl = context->extraFunctions();
	BlitState saved;
	if (inBack)
		saved.ReadFromBack(gl);
	else
		gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, fFramebuffer);
	GLint alignment = 4;
	glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
	glPixelStorei(GL_PACK_ALIGNMENT, 4);
	glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.bits());
	glPixelStorei(GL_PACK_ALIGNMENT, alignment);
	saved.Restore(gl);
	*image = frame.mirrored(false, true);
	return true;
}

} // namespace BPrivate
