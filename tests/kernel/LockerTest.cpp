// BLocker: recursion, who holds it, that another thread really waits, and
// that waiters get it in the order they came.
#include <Locker.h>
#include <OS.h>

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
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

// True once the thread sleeps in the kernel, as a thread blocked in Lock does.
bool sleeps(pid_t tid)
{
	for (int tries = 0; tries < 5000; tries++) {
		std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
		std::string line;
		std::getline(stat, line);
		const size_t end = line.rfind(')');
		if (end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'S')
			return true;
		snooze(1000);
	}
	return false;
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
		std::atomic<pid_t> tid{0};
		waiters.emplace_back([&, who] {
			tid = pid_t(syscall(SYS_gettid));
			locker.Lock();
			note(who);
			locker.Unlock();
		});
		while (tid == 0)
			std::this_thread::yield();
		ASSERT_TRUE(sleeps(tid)) << who << " never blocked in Lock";
	}
	locker.Unlock();
	locker.Lock();
	note('A');
	locker.Unlock();
	for (std::thread& waiter : waiters)
		waiter.join();
	EXPECT_EQ(std::string(order.begin(), order.end()), "BCA");
}

} // namespace
