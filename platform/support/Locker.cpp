// BLocker: a recursive ticket lock that knows its holder, so a thread can ask
// whether it holds the lock. An Unlock from a thread that does not hold it is
// refused.
#include <Locker.h>

#include <ThreadRules.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

BLocker::BLocker()
    : fDeleted(false), fWaiters(0), fNextTicket(0), fServing(0), fOwner(std::thread::id()),
      fCount(0)
{
}

BLocker::BLocker(const char*) : BLocker()
{
}

// A waiter still inside Lock would wake in freed memory, and destroying a
// condition variable that a thread waits on blocks: every waiter is woken and
// leaves before the members go.
BLocker::~BLocker()
{
	std::unique_lock lock(fMutex);
	fDeleted = true;
	fHandedOver.notify_all();
	fHandedOver.wait(lock, [this] { return fWaiters == 0; });
}

bool BLocker::Lock()
{
	THREAD_RULE(!BPrivate::ThreadRules::OnEventLoop(), "the GUI thread never waits (BLocker::Lock)");
	std::unique_lock lock(fMutex);
	return Acquire(lock, false, 0) == B_OK;
}

status_t BLocker::LockWithTimeout(bigtime_t timeout)
{
	THREAD_RULE(timeout <= 0 || !BPrivate::ThreadRules::OnEventLoop(),
	            "the GUI thread never waits (BLocker::LockWithTimeout)");
	std::unique_lock lock(fMutex);
	return Acquire(lock, true, timeout);
}

// With fMutex held.
status_t BLocker::Acquire(std::unique_lock<std::mutex>& lock, bool timed, bigtime_t timeout)
{
	const std::thread::id self = std::this_thread::get_id();
	if (fOwner.load(std::memory_order_relaxed) != self) {
		if (fDeleted)
			return B_BAD_VALUE;
		const bool free = fServing == fNextTicket;
		if (timed && timeout <= 0 && !free)
			return B_TIMED_OUT;
		const uint64_t ticket = fNextTicket++;
		fWaiters++;
		auto served = [&] { return fServing == ticket || fDeleted; };
		bool got = true;
		if (!timed)
			fHandedOver.wait(lock, served);
		else
			got = fHandedOver.wait_for(lock, std::chrono::microseconds(timeout), served);
		fWaiters--;
		if (fDeleted) {
			fHandedOver.notify_all();
			return B_BAD_VALUE;
		}
		if (!got) {
			fAbandoned.push_back(ticket);
			return B_TIMED_OUT;
		}
		fOwner.store(self, std::memory_order_relaxed);
	}
	fCount.fetch_add(1, std::memory_order_relaxed);
	return B_OK;
}

void BLocker::Unlock()
{
	std::unique_lock lock(fMutex);
	if (fOwner.load(std::memory_order_relaxed) != std::this_thread::get_id()) {
		lock.unlock();
		std::fprintf(stderr, "BLocker::Unlock: the calling thread does not hold this lock\n");
		return;
	}
	if (fCount.fetch_sub(1, std::memory_order_relaxed) > 1)
		return;
	fOwner.store(std::thread::id(), std::memory_order_relaxed);
	ServeNext();
	// Every waiter checks whether its ticket is served now; there are few.
	// They are woken before fMutex is let go: the next holder may delete the
	// lock at once.
	fHandedOver.notify_all();
}

// With fMutex held: the next ticket whose waiter is still there.
void BLocker::ServeNext()
{
	fServing++;
	for (;;) {
		auto abandoned = std::find(fAbandoned.begin(), fAbandoned.end(), fServing);
		if (abandoned == fAbandoned.end())
			return;
		fAbandoned.erase(abandoned);
		fServing++;
	}
}

bool BLocker::IsLocked() const
{
	return fOwner.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

int32 BLocker::CountLocks() const
{
	return fCount.load(std::memory_order_relaxed);
}
