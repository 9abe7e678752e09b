// GLPeer: a GL view's surface and its one OpenGL context, with the GL lock
// that hands the context from thread to thread. Whoever holds the lock has
// the context current; the GUI thread never takes the lock, so everything it
// makes is handed over through waiting calls. It keeps a copy of the last
// frame, so a re-exposed view shows its picture without the program drawing.
//
// Lock order: a window's lock before the GL lock; nothing of ours is taken
// while the GL lock is held, and its holder never waits for the GUI thread
// (Attach and Detach, which do, take the lock only around their GL work).
#ifndef _KIT_GL_PEER_H
#define _KIT_GL_PEER_H

#include "NativeView.h"

#include <Locker.h>
#include <SupportDefs.h>

#include <GL/gl.h>

#include <atomic>

class BGLView;
class QOffscreenSurface;
class QOpenGLContext;
class QWidget;

namespace BPrivate {

class GLWindow;

class GLPeer : public NativeView
{
public:
	GLPeer(BGLView* view, uint32 options);
	~GLPeer() override;

	void Attach(WindowPeer* window) override;
	void Detach() override;
	void SetFrame(BRect frame) override;

	// The GL lock; recursive.
	void Lock();
	void Unlock();
	// Keeps a copy of the back buffer, then presents it, if direct mode is on
	// and the surface is on screen.
	void SwapBuffers();
	void SetDirectMode(bool enabled);
	// Presents the copy of the last frame again, leaving every OpenGL state
	// as it was.
	void ShowLastFrame();

	// GUI thread, from the surface.
	void SurfaceExposed(bool exposed);
	BGLView* View() const { return fView; }

private:
	void MakeCurrent();
	bool CanCopy();
	void KeepCopy();
	void DrawCopy();
	void DropCopy();

	BGLView* const fView;
	const uint32 fOptions;

	// The GL lock. Guards fDepth, fContext, fSurface and the copy below.
	BLocker fLock;
	int32 fDepth;
	QOpenGLContext* fContext; // made by the GUI thread at the first attach
	GLWindow* fSurface;       // null while detached
	// Bound for a moment after the surface was resized, so the driver reads
	// the surface's new size: it would keep the old one until a swap.
	QOffscreenSurface* fRebind;
	GLuint fCopyFramebuffer;
	GLuint fCopyRenderbuffer;
	int32 fCopyWidth;
	int32 fCopyHeight;
	bool fHasCopy;
	int fCanCopy; // -1 not yet known, 0 no framebuffer objects, 1 yes

	// The GUI thread's own: the surface's container, and the latest frame in
	// pixels.
	QWidget* fGuiContainer;
	int32 fGuiFrame[4];

	std::atomic<bool> fDirect;
	std::atomic<bool> fExposed;
	std::atomic<bool> fResized; // the surface changed size since the last lock
	std::atomic<int32> fWidth;  // the surface in pixels, from the view's frame
	std::atomic<int32> fHeight;
};

} // namespace BPrivate

#endif
