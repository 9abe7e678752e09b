// BLocker: recursion, who holds it, and that another thread really waits.
#include <Locker.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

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

} // namespace
