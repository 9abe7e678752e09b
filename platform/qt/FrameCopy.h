// FrameCopy: the kept copy of a GL view's last frame, so a re-exposed view
// shows its picture without the program drawing, and --screenshot reads the
// frame on screen. The copy is a framebuffer object, or, where a swap leaves
// its frame in the back buffer, the back buffer itself for as long as only
// the thread that drew the frame draws. Frames are drawn at the surface's
// device pixels, and copied and put back as they are.
//
// Used only by the holder of the GL lock, with the view's context current
// (docs/threads.md): it has no lock of its own, and it never presents a
// frame, waits, or changes the program's GL state.
#ifndef _KIT_FRAME_COPY_H
#define _KIT_FRAME_COPY_H

#include <SupportDefs.h>

#include <GL/gl.h>

#include <thread>

class QImage;
class QOpenGLContext;
class QSurface;

namespace BPrivate {

// A surface's size in device pixels, the program's frames' size.
struct SurfaceSize
{
	int32 width;
	int32 height;
};

class FrameCopy
{
public:
	FrameCopy();

	// On a new context whose window is not on screen yet: learns whether a
	// swap leaves its frame in the back buffer.
	void LearnSwaps(QOpenGLContext* context, QSurface* surface, uint32 options);
	// A frame was drawn and is about to be swapped.
	void FrameDrawn(QOpenGLContext* context, const SurfaceSize& size);
	// The GL lock was just taken: a frame in the back buffer is kept aside
	// before a thread other than its drawer draws there (a pick does).
	void KeepFromOthers(QOpenGLContext* context, bool current, const SurfaceSize& size);
	bool HasFrame() const { return fHasCopy || fFrameInBack; }
	bool HasCopy() const { return fHasCopy; }
	// Puts the last frame in the back buffer, to be swapped again.
	void PutBack(QOpenGLContext* context);
	// Draws the copy into the back buffer.
	void Draw(QOpenGLContext* context);
	// The surface goes: the copy with it. The context may not be current.
	void Drop(QOpenGLContext* context, bool current);
	// The frame on screen, as the program drew it; false if there is none.
	bool Read(QOpenGLContext* context, const SurfaceSize& size, QImage* image);

private:
	bool CanCopy(QOpenGLContext* context);
	void Keep(QOpenGLContext* context, const SurfaceSize& size);

	GLuint fFramebuffer;
	GLuint fRenderbuffer;
	int32 fWidth;
	int32 fHeight;
	bool fHasCopy;
	int fCanCopy; // -1 not yet known, 0 no framebuffer objects, 1 yes
	// Set at the first attach: a swap leaves its frame in the back buffer.
	// Then the last frame stays there (fFrameInBack) while only the thread
	// that drew it (fDrawer) draws, and is copied aside before anyone else
	// draws.
	bool fBackKeepsFrame;
	bool fFrameInBack;
	std::thread::id fDrawer;
};

} // namespace BPrivate

#endif
