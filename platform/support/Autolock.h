// Autolock.h: a lock held for a scope. BAutolock locks a BLocker or a
// looper as it is made and unlocks it as it goes, if it got the lock: a
// looper that is gone, or a locker deleted while the caller waited, is not
// locked, and IsLocked says so. A looper quit inside the scope is gone before
// the autolock: lock it by hand to quit it.
#ifndef _AUTOLOCK_H
#define _AUTOLOCK_H

#include <Locker.h>
#include <Looper.h>

class BAutolock
{
public:
	explicit BAutolock(BLocker* locker)
	    : fLocker(locker), fLooper(nullptr), fLocked(locker != nullptr && locker->Lock())
	{
	}
	explicit BAutolock(BLocker& locker) : BAutolock(&locker) {}
	explicit BAutolock(BLooper* looper)
	    : fLocker(nullptr), fLooper(looper), fLocked(looper != nullptr && looper->Lock())
	{
	}
	~BAutolock()
	{
		if (!fLocked)
			return;
		if (fLooper != nullptr)
			fLooper->Unlock();
		else
			fLocker->Unlock();
	}

	bool IsLocked() const { return fLocked; }

private:
	BAutolock(const BAutolock&) = delete;
	BAutolock& operator=(const BAutolock&) = delete;

	BLocker* fLocker;
	BLooper* fLooper;
	const bool fLocked;
};

#endif
