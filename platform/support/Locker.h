// Locker.h: a recursive lock. The thread that holds it may take it again; it is
// free once every Lock has been matched by an Unlock.
#ifndef _LOCKER_H
#define _LOCKER_H

#include <SupportDefs.h>

#include <atomic>
#include <mutex>
#include <thread>

class BLocker {
public:
	BLocker();
	explicit BLocker(const char* name);
	~BLocker();

	bool Lock();
	// Only the holder may unlock; from any other thread it does nothing but
	// print a diagnostic.
	void Unlock();
	// True while the calling thread holds the lock.
	bool IsLocked() const;
	// The holder's number of holds (0 when the lock is free), seen from any thread.
	int32 CountLocks() const;

private:
	BLocker(const BLocker&) = delete;
	BLocker& operator=(const BLocker&) = delete;

	std::recursive_mutex fMutex; // the lock itself
	// The holder and its holds: written only by the holder while it holds
	// fMutex, read by anyone (IsLocked, CountLocks).
	std::atomic<std::thread::id> fOwner;
	std::atomic<int32> fCount;
};

#endif
