// GLPeer: a GL view's surface and its one OpenGL context, with the GL lock
// that hands the context from thread to thread. Whoever holds the lock has
// the context current; the GUI thread never takes the lock, so everything it
// makes is handed over through waiting calls. It composes the presentation
// gate (PresentGate: a frame goes to the screen only while the window is seen
// and, on Wayland, once the compositor asks) and the kept copy of the last
// frame (FrameCopy), and the surface's own side, which only the GUI thread touches (SurfaceHost).
//
// A thread that may not present waits in SwapBuffers with the GL lock let go,
// so nobody else waits for it; a thread that holds its window's lock never
// waits there, it skips the frame instead.
//
// Its locks (the GL lock, the gate's show mutex, fInfoMutex) and their order:
// docs/threads.md. Attach and Detach wait for the GUI thread, so they take the
// GL lock only around their GL work.
#ifndef _KIT_GL_PEER_H
#define _KIT_GL_PEER_H

#include "FrameCopy.h"
#include "GLViewPeer.h"
#include "PresentGate.h"
#include "SurfaceHost.h"

#include <Locker.h>
#include <SupportDefs.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class BGLView;
class QOffscreenSurface;
class QImage;
class QOpenGLContext;

namespace BPrivate {

class GLWindow;

class GLPeer : public GLViewPeer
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
	void Lock() override;
	void Unlock() override;
	// Keeps a copy of the back buffer, then presents it, if direct mode is on
	// and the window is on screen; waits while it is not (see above).
	void SwapBuffers() override;
	void SetDirectMode(bool enabled) override;
	// Presents the copy of the last frame again, leaving every OpenGL state
	// as it was; now, or when the thread that holds the GL lock lets go.
	void ShowLastFrame() override;

	// The surface tells the gate whether its window is on screen, when the
	// compositor wants a frame and whether its native window is usable.
	PresentGate* Gate() { return &fGate; }
	// The surface's size in device pixels may have changed (a screen of
	// another scale); true if it did. GUI thread.
	bool NoteDeviceSize();
	BRect DeviceBounds() const override;
	float DeviceScale() const override;
	// See BGLView.
	void SetSwapLog(std::vector<bigtime_t>* log) override;
	void GetRendererInfo(std::string* vendor, std::string* renderer, std::string* version,
	                     int32* swapInterval) override;
	// On X11 through the driver's swap control; a compositor paces its own.
	void SetSwapInterval(int32 interval) override;
	void GetSwapInfo(int32* interval, bool* compositorPaced) override;

	BGLView* View() const { return fView; }

private:
	// The GL lock at once, or false while another thread holds it.
	bool TryLock();
	void Entered();
	void PresentCopy();
	void MakeCurrent();
	bool AwaitFrame();
	void FrameSent();
	void RedrawRescaled();
	SurfaceSize Size() const;
	bool ReadShownFrame(QImage* image) override;
	void NoteRendererInfo();

	BGLView* const fView;
	const uint32 fOptions;

	// The GL lock. Guards fDepth, fCurrent, fLockings, fContext, fSurface,
	// fRebind, fSwapLog and fCopy.
	BLocker fLock;
	int32 fDepth;
	bool fCurrent;            // the context is current on the surface: GL work may run
	uint32 fLockings;         // how often the lock was taken from outside, to see another holder
	QOpenGLContext* fContext; // made by the GUI thread at the first attach
	GLWindow* fSurface;       // null while detached
	// Bound for a moment after the surface was resized, so the driver reads
	// the surface's new size: it would keep the old one until a swap.
	QOffscreenSurface* fRebind;
	FrameCopy fCopy;
	std::vector<bigtime_t>* fSwapLog; // the presented swaps' times, while set

	// Whether a frame may go to the screen; its own show mutex.
	PresentGate fGate;

	// What the context said of itself when it was made. Guarded by
	// fInfoMutex, which is taken after any other lock and around nothing else.
	std::mutex fInfoMutex;
	std::string fVendor;
	std::string fRenderer;
	std::string fVersion;
	int32 fSwapInterval;
	int32 fReportedInterval; // as the driver said at the last ask; -1 unknown

	// The GUI thread's own, but for the device size.
	SurfaceHost fHost;

	std::atomic<bool> fDirect;
	// A re-show left to the holder of the GL lock (ShowLastFrame).
	std::atomic<bool> fShowPending;
	std::atomic<bool> fResized; // the surface changed size since the last lock
	// The surface's scale changed since the last frame went to the screen.
	// The frame drawn for it may have gone into a buffer of the old size,
	// which the driver took before (Mesa on Wayland keeps a buffer it has
	// begun drawing into until it is swapped): once a frame is swapped the
	// view is told of the new scale again, and draws anew.
	std::atomic<bool> fRescaled;
};

} // namespace BPrivate

#endif
