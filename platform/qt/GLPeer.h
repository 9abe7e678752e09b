// GLPeer: a GL view's surface and its one OpenGL context, with the GL lock
// that hands the context from thread to thread. Whoever holds the lock has
// the context current; the GUI thread never takes the lock, so everything it
// makes is handed over through waiting calls. It keeps a copy of the last
// frame, so a re-exposed view shows its picture without the program drawing.
//
// A frame goes to the screen only while the window is on screen and, on a
// compositor that paces its clients (Wayland), once the compositor has taken
// the previous one. Until then a drawing thread waits in SwapBuffers with the
// GL lock let go, so nobody else waits for it; a thread that holds its
// window's lock never waits there, it skips the frame instead.
//
// On a scaled screen the program still draws in logical pixels (its viewport
// from the view's bounds, its picking reads at the view's points), into the
// lower-left corner of the surface, which has device pixels: every frame is
// copied aside at its logical size and drawn back scaled to the whole
// surface, smoothly, before it goes to the screen.
//
// The kit's whole lock order and its checks: docs/threads.md.
// Lock order: a window's lock before the GL lock before fShowMutex; nothing
// else of ours is taken while the GL lock is held, and its holder never waits
// for the GUI thread (Attach and Detach, which do, take the lock only around
// their GL work).
#ifndef _KIT_GL_PEER_H
#define _KIT_GL_PEER_H

#include "NativeView.h"

#include <Locker.h>
#include <SupportDefs.h>

#include <GL/gl.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class BGLView;
class QOffscreenSurface;
class QImage;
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
	// The view leaves its window: no drawing thread waits from now on.
	void Detaching() override;
	void WindowHiding() override;

	// The GL lock; recursive.
	void Lock();
	void Unlock();
	// Keeps a copy of the back buffer, then presents it, if direct mode is on
	// and the window is on screen; waits while it is not (see above).
	void SwapBuffers();
	void SetDirectMode(bool enabled);
	// Presents the copy of the last frame again, leaving every OpenGL state
	// as it was; now, or when the thread that holds the GL lock lets go.
	void ShowLastFrame();

	// GUI thread, from the surface: whether its window is exposed and not
	// minimized, and that the compositor is ready for the next frame.
	void WindowOnScreen(bool onScreen);
	void FrameDue();
	// The surface's size in device pixels may have changed (a resize, or a
	// screen of another scale).
	void NoteDeviceSize();
	// See BGLView.
	void SetSwapLog(std::vector<bigtime_t>* log);
	status_t SaveFrame(const char* path, std::string* reason);
	void GetRendererInfo(std::string* vendor, std::string* renderer, std::string* version,
	                     int32* swapInterval);

	// The surface's native window is about to go, or is back.
	void SurfaceUsable(bool usable);
	BGLView* View() const { return fView; }

private:
	// The GL lock at once, or false while another thread holds it.
	bool TryLock();
	void Entered();
	void PresentCopy();
	void MakeCurrent();
	void KeepFrameFromOthers();
	bool SwapsKeepFrames();
	bool BackBufferKeepsFrames();
	bool AwaitFrame();
	void FrameSent();
	bool MayPresent() const;
	bool Scaled() const;
	bool CanCopy();
	void KeepCopy();
	void DrawCopy();
	void DropCopy();
	bool ReadShownFrame(QImage* image);
	void NoteRendererInfo();

	BGLView* const fView;
	const uint32 fOptions;

	// The GL lock. Guards fDepth, fCurrent, fLockings, fContext, fSurface and
	// the copy below.
	BLocker fLock;
	int32 fDepth;
	bool fCurrent;            // the context is current on the surface: GL work may run
	uint32 fLockings;         // how often the lock was taken from outside, to see another holder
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
	// Set at the first attach: a swap leaves its frame in the back buffer.
	// Then the last frame stays there (fFrameInBack) while only the thread
	// that drew it (fDrawer) draws, and is copied aside before anyone else
	// draws.
	bool fBackKeepsFrame;
	bool fFrameInBack;
	std::thread::id fDrawer;
	std::vector<bigtime_t>* fSwapLog; // the presented swaps' times, while set

	// What the context said of itself when it was made. Guarded by
	// fInfoMutex, which is taken after any other lock and around nothing else.
	std::mutex fInfoMutex;
	std::string fVendor;
	std::string fRenderer;
	std::string fVersion;
	int32 fSwapInterval;

	// The GUI thread's own: the surface's container, and the latest frame in
	// pixels.
	QWidget* fGuiContainer;
	GLWindow* fGuiSurface;
	int32 fGuiFrame[4];

	// Whether a frame may go to the screen. Held only to read or change these
	// values and to wait for a change, never around other work; the GUI thread
	// changes them.
	std::mutex fShowMutex;
	std::condition_variable fShowChanged;
	bool fOnScreen;      // the window is exposed and not minimized
	bool fFrameDue;      // the compositor took the last frame (always on X11)
	bool fWaiting;       // drawing threads may wait; off once the view leaves
	uint32 fScreenTurns; // counts the changes of fOnScreen
	bool fPaced;         // set at attach: the compositor paces frames

	std::atomic<bool> fDirect;
	// A re-show left to the holder of the GL lock (ShowLastFrame).
	std::atomic<bool> fShowPending;
	// Off from just before the surface's native window goes until it is back:
	// the context is not made current on it meanwhile.
	std::atomic<bool> fUsable;
	std::atomic<bool> fResized; // the surface changed size since the last lock
	std::atomic<int32> fWidth;  // the surface in logical pixels, from the view's frame
	std::atomic<int32> fHeight;
	std::atomic<int32> fDeviceWidth; // the surface in device pixels, from the GUI thread
	std::atomic<int32> fDeviceHeight;
};

} // namespace BPrivate

#endif
