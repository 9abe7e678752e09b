// Locker.h: a recursive lock. The thread that holds it may take it again; it is
// free once every Lock has been matched by an Unlock. Waiting threads get it
// in the order they asked: the last Unlock hands it to the longest waiter, so
// a thread that locks again straight after unlocking (a render loop, say)
// cannot keep another out. Deleting the lock wakes every waiter with a failed
// Lock; the destructor returns once they have all left it.
#ifndef _LOCKER_H
#define _LOCKER_H

#include <SupportDefs.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class BLocker
{
public:
	BLocker();
	explicit BLocker(const char* name);
	~BLocker();

	// False when the lock is deleted while the caller waits.
	bool Lock();
	// Lock, waiting at most timeout microseconds (0: only if it is free or
	// the caller holds it): B_OK, B_TIMED_OUT, or B_BAD_VALUE when the lock
	// is deleted.
	status_t LockWithTimeout(bigtime_t timeout);
	// Only the holder may unlock; from any other thread it does nothing but
	// print a diagnostic.
	void Unlock();
	// True while the calling thread holds the lock.
	bool IsLocked() const;
	// The holder's number of holds (0 when the lock is free), seen from any thread.
	int32 CountLocks() const;

private:
	BLocker(const BLocker&) = delete;
	status_t Acquire(std::unique_lock<std::mutex>& lock, bool timed, bigtime_t timeout);
	void ServeNext();
	BLocker& operator=(const BLocker&) = delete;

	// Guards the tickets, the hand-over, fDeleted and fWaiters; held only
	// inside Lock, Unlock and the destructor.
	std::mutex fMutex;
	std::condition_variable fHandedOver; // also: deleted, or the last waiter left
	bool fDeleted;
	int32 fWaiters;
	// Each waiter draws the next ticket; the lock belongs to the ticket served.
	// A waiter that gave up leaves its ticket among the abandoned ones, which
	// the hand-over skips.
	uint64_t fNextTicket;
	uint64_t fServing;
	std::vector<uint64_t> fAbandoned;
	// The holder and its holds: written under fMutex, read by anyone without
	// it (IsLocked, CountLocks).
	std::atomic<std::thread::id> fOwner;
	std::atomic<int32> fCount;
};

#endif
