// Semaphore: the kit-private counting semaphore behind create_sem and friends.
// The count is the number of free units, or minus the number of units that
// blocked threads still wait for. Units are handed to waiters first come, first
// served, straight from release to the waiting thread, so a thread that arrives
// later never overtakes one that waits. It must never be used after Delete
// other than to fail.
#ifndef _KIT_SEMAPHORE_H
#define _KIT_SEMAPHORE_H

#include <SupportDefs.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

namespace BPrivate {

class Semaphore
{
public:
	Semaphore(int32 count, const char* name);

	// Takes count units. A deadline (system_time microseconds) already past
	// means "do not wait": B_WOULD_BLOCK with the count unchanged when the
	// units are not free. A deadline reached while waiting gives B_TIMED_OUT,
	// with the count as it would be had the call never been made.
	status_t Acquire(int32 count, bigtime_t deadline);
	status_t Release(int32 count);
	int32 Count() const;
	// Wakes every waiter with B_BAD_SEM_ID; every later call fails the same way.
	void Delete();

	const std::string& Name() const { return fName; }

private:
	struct Waiter
	{
		int64 needed; // units not yet handed to this waiter
		std::condition_variable granted;
	};

	status_t WaitForUnits(std::unique_lock<std::mutex>& lock, int32 count, bigtime_t deadline);
	void HandOut(int64 units);
	void Withdraw(Waiter& waiter, int32 count);

	const std::string fName;
	// Guards fCount, fWaiters and fDeleted. The waiter records live on their
	// threads' stacks, so they are signalled with this mutex held, before the
	// waiter can return. Nothing else is locked while it is held.
	mutable std::mutex fMutex;
	int64 fCount;                 // wider than the public count, so overflow is caught, not wrapped
	std::deque<Waiter*> fWaiters; // oldest first
	bool fDeleted;
};

} // namespace BPrivate

#endif
