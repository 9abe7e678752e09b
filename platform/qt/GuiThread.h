// GuiThread: hands work to the GUI thread (the thread that made the
// application, where every Qt object lives) from any thread of ours. The work
// travels through a queue of our own, so the hand-over is visible to the
// thread checkers; Qt is only told to look at it. It must never run work on a
// thread other than the GUI thread, and never holds its lock while work runs.
#ifndef _KIT_GUI_THREAD_H
#define _KIT_GUI_THREAD_H

#include <functional>

namespace BPrivate {

class GuiThread
{
public:
	// On the thread that made the application, once its event loop can run:
	// from now on that thread is the GUI thread.
	static void Start();
	// On the GUI thread, before the application goes: later work is refused.
	static void Stop();

	static bool IsCurrent();

	// Queues the work for the GUI thread and returns at once, on every thread
	// (the GUI thread included, so a caller is never re-entered). Work from one
	// thread runs in the order it was posted.
	static void Post(std::function<void()> work);
	// Runs the work on the GUI thread and waits for it, after everything
	// posted before. For looper threads (the application's and the
	// windows'), which may wait for the GUI thread; on the GUI thread itself,
	// which runs no looper's hook, the work runs at once. Without an application
	// the work is dropped with a diagnostic, as by Post.
	static void Call(const std::function<void()>& work);

private:
	static bool Enqueue(std::function<void()> work);
	static void Drain();
};

} // namespace BPrivate

#endif
