// Semaphore: counting, first come first served, with timeouts and deletion.
// It must never leave a waiter's record in the queue once that waiter returns.
#include "Semaphore.h"

#include <OS.h>

#include <algorithm>
#include <chrono>

namespace BPrivate {

namespace {

// Deadlines beyond this (about 31 years of uptime) wait for ever; it also keeps
// the conversion to the clock's nanoseconds from overflowing.
constexpr bigtime_t kForever = 1'000'000'000'000'000LL;

std::chrono::steady_clock::time_point ClockTime(bigtime_t microseconds)
{
	return std::chrono::steady_clock::time_point(std::chrono::microseconds(microseconds));
}

} // namespace

Semaphore::Semaphore(int32 count, const char* name)
    : fName(name != nullptr ? name : ""), fCount(count), fDeleted(false)
{
}

status_t Semaphore::Acquire(int32 count, bigtime_t deadline)
{
	if (count < 1)
		return B_BAD_VALUE;
	std::unique_lock lock(fMutex);
	if (fDeleted)
		return B_BAD_SEM_ID;
	if (fCount >= count) {
		fCount -= count;
		return B_OK;
	}
	if (fCount - count < INT32_MIN)
		return B_BAD_VALUE;
	if (deadline <= system_time())
		return B_WOULD_BLOCK;
	return WaitForUnits(lock, count, deadline);
}

status_t Semaphore::WaitForUnits(std::unique_lock<std::mutex>& lock, int32 count,
                                 bigtime_t deadline)
{
	// The units free now go to this waiter at once; it waits for the rest.
	Waiter waiter{count - std::max<int64>(fCount, 0), {}};
	fCount -= count;
	fWaiters.push_back(&waiter);
	bool timedOut = false;
	while (waiter.needed > 0 && !fDeleted && !timedOut) {
		if (deadline >= kForever)
			waiter.granted.wait(lock);
		else
			timedOut =
			    waiter.granted.wait_until(lock, ClockTime(deadline)) == std::cv_status::timeout;
	}
	if (waiter.needed == 0)
		return B_OK;
	if (fDeleted)
		return B_BAD_SEM_ID;
	Withdraw(waiter, count);
	return B_TIMED_OUT;
}

// A waiter that gives up takes its demand off the count and passes on
// whatever units it had already been handed.
void Semaphore::Withdraw(Waiter& waiter, int32 count)
{
	fWaiters.erase(std::find(fWaiters.begin(), fWaiters.end(), &waiter));
	fCount += waiter.needed;
	HandOut(count - waiter.needed);
}

status_t Semaphore::Release(int32 count)
{
	if (count < 1)
		return B_BAD_VALUE;
	std::lock_guard lock(fMutex);
	if (fDeleted)
		return B_BAD_SEM_ID;
	if (fCount + count > INT32_MAX)
		return B_BAD_VALUE;
	HandOut(count);
	return B_OK;
}

void Semaphore::HandOut(int64 units)
{
	fCount += units;
	while (units > 0 && !fWaiters.empty()) {
		Waiter* first = fWaiters.front();
		int64 given = std::min(units, first->needed);
		first->needed -= given;
		units -= given;
		if (first->needed == 0) {
			fWaiters.pop_front();
			first->granted.notify_one();
		}
	}
}

int32 Semaphore::Count() const
{
	std::lock_guard lock(fMutex);
	return static_cast<int32>(fCount);
}

void Semaphore::Delete()
{
	std::lock_guard lock(fMutex);
	fDeleted = true;
	for (Waiter* waiter : fWaiters)
		waiter->granted.notify_one();
	fWaiters.clear();
}

} // namespace BPrivate
