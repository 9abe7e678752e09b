// PresentGate: whether a GL view's frame may go to the screen now. A frame
// goes only while the window is on screen, while its surface is usable and,
// on a compositor that paces its clients (Wayland), once the compositor has
// taken the previous one (GLWindow makes it due within a quarter of a second
// when the compositor never says). A drawing thread that may not present
// waits here, with none of the GL lock held, until it may or the view leaves.
//
// It never waits for anything but a change of its own values, and never does
// GL work: the GUI thread changes it and must never wait (docs/threads.md).
#ifndef _KIT_PRESENT_GATE_H
#define _KIT_PRESENT_GATE_H

#include <SupportDefs.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace BPrivate {

class PresentGate
{
public:
	PresentGate();

	// What a drawing thread is to do with its frame.
	enum class Answer { kPresent, kSkip, kWait };

	// At attach: the next frame is due at once, and drawing threads may wait.
	void Opened(bool paced);
	// The view leaves its window: no drawing thread waits from now on.
	void Closed();
	bool Paced();
	bool OnScreen();
	bool MayPresent();
	// kPresent when a frame may go now; else kWait, with *turns for Wait,
	// while drawing threads may wait (the view has not left).
	Answer Ask(uint32* turns);
	// Waits until a frame may go or the view leaves. True if it may go and
	// the window did not go off or on screen since Ask: a frame drawn before
	// is not shown, it may be older than what the window has seen since.
	bool Wait(uint32 turns);
	// With the GL lock held, after a swap: true on a paced surface, which
	// must then ask the compositor for its next frame.
	bool FrameSent();

	// GUI thread: the window is exposed and not minimized, or not; the
	// compositor is ready for the next frame.
	void WindowOnScreen(bool onScreen);
	void FrameDue();
	// The surface's native window is about to go, or is back. Any thread.
	void SurfaceUsable(bool usable);
	bool Usable() const { return fUsable; }

private:
	bool MayPresentLocked() const;

	// The show mutex: held only to read or change the values below and to
	// wait for a change, never around other work; innermost (docs/threads.md).
	std::mutex fMutex;
	std::condition_variable fChanged;
	bool fOnScreen;      // the window is exposed and not minimized
	bool fFrameDue;      // the compositor took the last frame (always on X11)
	bool fWaiting;       // drawing threads may wait; off once the view leaves
	uint32 fScreenTurns; // counts the changes of fOnScreen
	bool fPaced;         // set at attach: the compositor paces frames
	// Off from just before the surface's native window goes until it is back:
	// the context is not made current on it meanwhile.
	std::atomic<bool> fUsable;
};

} // namespace BPrivate

#endif
