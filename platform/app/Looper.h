// Looper.h: a thread of its own with a message queue. The looper's lock is
// recursive; the looper's thread holds it while it dispatches a message, so
// code that runs in a hook may assume the looper is locked. A new looper is
// locked by the thread that made it, until Run. Lock order: docs/threads.md.
#ifndef _LOOPER_H
#define _LOOPER_H

#include <Handler.h>
#include <Locker.h>
#include <OS.h>
#include <SupportDefs.h>

#include <atomic>
#include <memory>
#include <vector>

class BMessage;

namespace BPrivate {
class LooperLock;
class MessageQueue;
} // namespace BPrivate

class BLooper : public BHandler
{
public:
	explicit BLooper(const char* name = nullptr, int32 priority = B_NORMAL_PRIORITY);
	virtual ~BLooper();

	// Starts the looper's thread, named after the looper, and returns its id
	// (B_ERROR when it runs already). It lets go of one hold of the caller's,
	// the one the constructor took: after Lock() and Run() the caller still
	// holds the looper, and nothing is dispatched until it unlocks.
	virtual thread_id Run();
	// From the thread dispatching the looper's message: stops the loop and
	// deletes the looper once the current message is handled. From another
	// thread (which should hold the lock; it is taken if not): stops the
	// loop, lets go of the lock until the looper's thread has ended, takes it
	// back and deletes the looper, so its destructors run locked.
	virtual void Quit();
	// The answer to B_QUIT_REQUESTED: true lets the looper quit. Default: true.
	virtual bool QuitRequested();

	// Copies the message into the queue; any thread may post. Without a
	// handler the looper itself receives it. Never blocks on the lock.
	// B_BAD_VALUE for a handler of another looper, B_ERROR once quitting.
	status_t PostMessage(uint32 what);
	status_t PostMessage(BMessage* message, BHandler* handler = nullptr);

	// Delivers one message; the base class handles B_QUIT_REQUESTED
	// (QuitRequested, then Quit) and hands everything else to the handler's
	// MessageReceived.
	virtual void DispatchMessage(BMessage* message, BHandler* handler);
	// The message being dispatched right now by the calling thread; null on
	// every other thread.
	BMessage* CurrentMessage() const;

	// False, touching nothing of the looper, when it is gone or goes while
	// the caller waits; the thread that deletes it may still lock it.
	bool Lock();
	void Unlock();
	// True while the calling thread holds the lock.
	bool IsLocked() const;

	void AddHandler(BHandler* handler);
	bool RemoveHandler(BHandler* handler);
	thread_id Thread() const;

protected:
	// For kit classes that post in their own way (a window's pulse).
	BPrivate::MessageQueue* Queue() const;
	// For a poster that may outlive the looper (the desktop's side of a
	// window): the queue stays alive while it is held, and once the looper is
	// gone every push fails instead of touching freed memory.
	std::shared_ptr<BPrivate::MessageQueue> SharedQueue() const;

private:
	friend class BApplication;
	friend class BMessenger;
	enum class QuitState { kRunning, kQuitFromInside, kQuitFromOutside };

	static status_t LoopEntry(void* looper);
	// Lock, once the lock of a looper that was alive has been found: the
	// looper may have gone since, and then it is refused.
	static bool LockFound(BPrivate::LooperLock& lock);
	// Run with the thread's entry given: the application's thread does more
	// than loop.
	thread_id StartThread(thread_func entry, const char* name);
	// Ends when the looper quits; one that quit from inside has been deleted
	// by then.
	void Loop();
	void DispatchEntry(BMessage* message, BHandler* handler, uint64 token);
	// The handler is one of the looper's, and the one with that token when
	// the token is not 0.
	bool OwnsHandler(BHandler* handler, uint64 token = 0) const;
	bool OnDispatchingThread() const;
	void QuitFromOutside();
	int32 UnlockFully();
	void Relock(int32 holds);

	// The looper's lock: held by the dispatching thread around every message,
	// and by whoever else calls Lock. Guards fHandlers, the handlers' hooks and
	// whatever those hooks share; its place in the lock order is in
	// docs/threads.md. It outlives the looper, for the threads still waiting
	// in it when the looper goes.
	std::shared_ptr<BPrivate::LooperLock> fLock;
	std::shared_ptr<BPrivate::MessageQueue> fQueue; // has its own mutex; closed by ~BLooper
	std::vector<BHandler*> fHandlers;               // guarded by fLock
	// The message being dispatched, written and read only by the thread in
	// fDispatcher (the thread now dispatching, or -1).
	BMessage* fCurrentMessage;
	std::atomic<thread_id> fDispatcher;
	// The looper's own thread, started by Run; -1 before.
	std::atomic<thread_id> fThread;
	int32 fPriority;
	std::atomic<QuitState> fQuitState;
};

#endif
