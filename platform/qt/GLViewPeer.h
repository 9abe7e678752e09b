// GLViewPeer: what a GL view asks of the desktop, whichever way its frames
// are drawn: on a display through a native surface (GLPeer), or with no
// display at all into framebuffer objects (OffscreenGLPeer). Make picks the
// one for the application's platform. The GL lock's rules are the same for
// both (docs/threads.md).
#ifndef _KIT_GL_VIEW_PEER_H
#define _KIT_GL_VIEW_PEER_H

#include "NativeView.h"

#include <OS.h>
#include <SupportDefs.h>

#include <atomic>
#include <string>
#include <vector>

class BGLView;
class QImage;

namespace BPrivate {

class GLViewPeer : public NativeView
{
public:
	// The peer for the platform the application runs on.
	static GLViewPeer* Make(BGLView* view, uint32 options);

	// The GL lock; recursive.
	virtual void Lock() = 0;
	virtual void Unlock() = 0;
	virtual void SwapBuffers() = 0;
	virtual void SetDirectMode(bool enabled) = 0;
	virtual void ShowLastFrame() = 0;
	// See BGLView.
	virtual void SetSwapLog(std::vector<bigtime_t>* log) = 0;
	virtual void GetRendererInfo(std::string* vendor, std::string* renderer, std::string* version,
	                             int32* swapInterval) = 0;
	virtual void SetSwapInterval(int32 interval) = 0;
	virtual void GetSwapInfo(int32* interval, bool* compositorPaced) = 0;
	// Any thread, never waiting for the GL lock.
	virtual BRect DeviceBounds() const = 0;
	virtual float DeviceScale() const = 0;
	// The PNG is written once the GL lock is let go, so the drawing goes on
	// meanwhile.
	status_t SaveFrame(const char* path, std::string* reason);

	// For tests that compare pictures across platforms, the kit's own:
	// with WHORLEX_KIT_HOLD_FRAMES=N the thread that has called SwapBuffers
	// N times waits in its next LockGL, for at most kHoldTime, so the view
	// keeps showing its Nth frame (the same in every run: the program moves
	// its scene a step a frame), and SaveFrame waits for that frame. Without
	// it they cost nothing.
	void SwapCalled();
	void HoldIfAsked();

protected:
	// What the context current on this thread says of itself.
	static void ReadRendererInfo(std::string* vendor, std::string* renderer, std::string* version);

private:
	static constexpr bigtime_t kHoldTime = 3000000;
	static constexpr bigtime_t kHoldPoll = 2000;

	void AwaitHold();

	std::atomic<int32> fSwapCalls{0};
	std::atomic<bool> fHeld{false};
	std::atomic<thread_id> fHolder{-1};

	// The frame on screen, as the program drew it; false if there is none.
	// Takes the GL lock.
	virtual bool ReadShownFrame(QImage* image) = 0;
};

} // namespace BPrivate

#endif
