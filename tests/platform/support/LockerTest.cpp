// BLocker: recursion, who holds it, that another thread really waits, that
// waiters get it in the order they came, and that deleting it sends its
// waiters away.
#include "ThreadSleeps.h"
#include "Watchdog.h"

#include <Locker.h>
#include <OS.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(Locker, IsRecursiveForItsHolderOnly)
{
	BLocker locker("recursive");
	EXPECT_FALSE(locker.IsLocked());
	for (int i = 1; i <= 3; i++) {
		ASSERT_TRUE(locker.Lock());
		EXPECT_EQ(locker.CountLocks(), i);
	}
	bool lockedThere = true;
	int32 countThere = 0;
	std::thread([&] {
		lockedThere = locker.IsLocked();
		countThere = locker.CountLocks();
	}).join();
	EXPECT_FALSE(lockedThere) << "IsLocked is true for a thread that does not hold it";
	EXPECT_EQ(countThere, 3);
	for (int i = 2; i >= 0; i--) {
		EXPECT_TRUE(locker.IsLocked());
		locker.Unlock();
		EXPECT_EQ(locker.CountLocks(), i);
	}
	EXPECT_FALSE(locker.IsLocked());
}

TEST(Locker, AnotherThreadWaitsForTheLastUnlock)
{
	BLocker locker;
	locker.Lock();
	locker.Lock();
	std::atomic<bool> released{false};
	bool sawReleased = false;
	bool heldThere = false;
	std::thread other([&] {
		locker.Lock();
		sawReleased = released;
		heldThere = locker.IsLocked();
		locker.Unlock();
	});
	locker.Unlock();
	released = true;
	locker.Unlock();
	other.join();
	EXPECT_TRUE(sawReleased) << "the other thread got the lock while it was held";
	EXPECT_TRUE(heldThere);
	EXPECT_FALSE(locker.IsLocked());
}

TEST(Locker, UnlockFromAThreadThatDoesNotHoldItIsRefused)
{
	BLocker locker;
	locker.Lock();
	testing::internal::CaptureStderr();
	std::thread([&] { locker.Unlock(); }).join();
	std::string diagnostic = testing::internal::GetCapturedStderr();
	EXPECT_NE(diagnostic.find("does not hold"), std::string::npos) << diagnostic;
	EXPECT_TRUE(locker.IsLocked());
	EXPECT_EQ(locker.CountLocks(), 1);
	locker.Unlock();
	EXPECT_EQ(locker.CountLocks(), 0);
}

// A thread that unlocks and locks again at once must queue behind the
// threads that were waiting already, each served in turn.
TEST(Locker, WaitersGetItInTheOrderTheyCame)
{
	BLocker locker;
	std::mutex orderMutex;
	std::vector<char> order;
	auto note = [&](char who) {
		std::lock_guard lock(orderMutex);
		order.push_back(who);
	};
	locker.Lock();
	std::vector<std::thread> waiters;
	for (char who : {'B', 'C'}) {
		bool asleep = false;
		waiters.push_back(startUntilAsleep(
		    [&, who] {
			    locker.Lock();
			    note(who);
			    locker.Unlock();
		    },
		    &asleep));
		ASSERT_TRUE(asleep) << who << " never blocked in Lock";
	}
	locker.Unlock();
	locker.Lock();
	note('A');
	locker.Unlock();
	for (std::thread& waiter : waiters)
		waiter.join();
	EXPECT_EQ(std::string(order.begin(), order.end()), "BCA");
}

// Threads that wait in Lock when the lock is deleted wake with a failed Lock,
// and the deleting thread does not wait for ever for them to leave.
TEST(Locker, DeletingItWakesEveryWaiterWithAFailedLock)
{
	Watchdog watchdog("deleting a lock that threads wait for");
	auto* locker = new BLocker("deleted");
	locker->Lock();
	constexpr int kWaiters = 3;
	std::atomic<int> locked{0}, refused{0};
	std::vector<std::thread> waiters;
	for (int i = 0; i < kWaiters; i++) {
		bool asleep = false;
		waiters.push_back(
		    startUntilAsleep([&] { (locker->Lock() ? locked : refused)++; }, &asleep));
		ASSERT_TRUE(asleep) << "waiter " << i << " never blocked in Lock";
	}
	delete locker;
	for (std::thread& waiter : waiters)
		waiter.join();
	EXPECT_EQ(locked, 0);
	EXPECT_EQ(refused, kWaiters);
}

// A bounded wait: at once when the lock is free or the caller's, a timeout
// when another thread keeps it, the lock when it comes in time; a waiter that
// gave up never keeps the lock from the waiters after it.
TEST(Locker, LockWithTimeoutWaitsNoLongerThanItWasGiven)
{
	BLocker locker("bounded");
	ASSERT_EQ(locker.LockWithTimeout(0), B_OK);
	EXPECT_EQ(locker.LockWithTimeout(0), B_OK) << "the holder takes it again";
	EXPECT_EQ(locker.CountLocks(), 2);

	struct Case
	{
		bigtime_t timeout;
		status_t expected;
	};
	for (Case c : {Case{0, B_TIMED_OUT}, Case{50000, B_TIMED_OUT}}) {
		status_t result = B_ERROR;
		std::thread([&] { result = locker.LockWithTimeout(c.timeout); }).join();
		EXPECT_EQ(result, c.expected) << "timeout " << c.timeout;
	}

	// After the waiters above gave up, one that waits for good gets it.
	std::atomic<bool> got = false;
	bool asleep = false;
	std::thread waiter = startUntilAsleep(
	    [&] {
		    got = locker.Lock();
		    locker.Unlock();
	    },
	    &asleep);
	ASSERT_TRUE(asleep) << "the waiter never blocked in Lock";
	locker.Unlock();
	locker.Unlock();
	waiter.join();
	EXPECT_TRUE(got);

	// Let go while another waits with time to spare: it gets it.
	ASSERT_TRUE(locker.Lock());
	status_t late = B_ERROR;
	std::thread patient = startUntilAsleep(
	    [&] {
		    late = locker.LockWithTimeout(10000000);
		    if (late == B_OK)
			    locker.Unlock();
	    },
	    &asleep);
	ASSERT_TRUE(asleep) << "the patient waiter never blocked";
	locker.Unlock();
	patient.join();
	EXPECT_EQ(late, B_OK);
	EXPECT_EQ(locker.LockWithTimeout(0), B_OK) << "the lock is free again";
	locker.Unlock();
}

} // namespace
