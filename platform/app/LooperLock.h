// LooperLock: the lock of a looper, kept apart from the looper so that it
// outlives it. A table of live loopers leads from a looper's address to its
// lock: Lock on a looper that is gone finds nothing and touches nothing of it,
// and a thread that waits while the looper ends wakes in this lock, which is
// still there, and is refused. It never calls into the looper.
#ifndef _KIT_LOOPER_LOCK_H
#define _KIT_LOOPER_LOCK_H

#include <Locker.h>

#include <atomic>
#include <memory>
#include <thread>

class BLooper;

namespace BPrivate {

class LooperLock
{
public:
	// Puts the looper in the table with a lock held by the calling thread.
	static std::shared_ptr<LooperLock> Register(const BLooper* looper);
	// From the looper's destructor, which holds the lock: later Locks fail.
	static void Unregister(const BLooper* looper);
	// The lock of a live looper; null once it has been unregistered.
	static std::shared_ptr<LooperLock> Find(const BLooper* looper);

	// False once the looper is ending, except for the thread that ends it:
	// its destructors lock and unlock as they please.
	bool Lock();
	void Unlock();
	bool IsLocked() const;
	// By the holder: the looper is as good as gone to every other thread.
	void BeginEnding();

private:
	BLocker fLocker;
	// The thread that deletes the looper, once one does; nobody before.
	std::atomic<std::thread::id> fEnder;
};

} // namespace BPrivate

#endif
