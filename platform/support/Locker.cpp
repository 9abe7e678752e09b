// BLocker: a recursive mutex that knows its holder, so a thread can ask whether
// it holds the lock. An Unlock from a thread that does not hold it is refused,
// never passed on to the mutex.
#include <Locker.h>

#include <cstdio>

BLocker::BLocker() : fOwner(std::thread::id()), fCount(0)
{
}

BLocker::BLocker(const char*) : BLocker()
{
}

BLocker::~BLocker() = default;

bool BLocker::Lock()
{
	fMutex.lock();
	if (fCount.load(std::memory_order_relaxed) == 0)
		fOwner.store(std::this_thread::get_id(), std::memory_order_relaxed);
	fCount.fetch_add(1, std::memory_order_relaxed);
	return true;
}

void BLocker::Unlock()
{
	if (!IsLocked()) {
		std::fprintf(stderr, "BLocker::Unlock: the calling thread does not hold this lock\n");
		return;
	}
	if (fCount.fetch_sub(1, std::memory_order_relaxed) == 1)
		fOwner.store(std::thread::id(), std::memory_order_relaxed);
	fMutex.unlock();
}

bool BLocker::IsLocked() const
{
	return fOwner.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

int32 BLocker::CountLocks() const
{
	return fCount.load(std::memory_order_relaxed);
}
