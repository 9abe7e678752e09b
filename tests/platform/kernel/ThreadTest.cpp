// Threads: suspended start, exit values, names the system shows, ids for the
// calling thread, and the clock.
#include <ExitValues.h>
#include <KernelThread.h>
#include <OS.h>

#include "Eventually.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Probe
{
	std::atomic<bool> resumed{false};
	bool ranAfterResume = false;
	thread_id seenId = 0;
	char systemName[32] = {};
	status_t exitValue = 0;
};

status_t RecordAndExit(void* data)
{
	auto* probe = static_cast<Probe*>(data);
	probe->ranAfterResume = probe->resumed.load();
	probe->seenId = find_thread(nullptr);
	pthread_getname_np(pthread_self(), probe->systemName, sizeof probe->systemName);
	return probe->exitValue;
}

TEST(Thread, StartsOnlyWhenResumedAndGivesItsExitValue)
{
	Probe probe;
	probe.exitValue = 42;
	thread_id thread = spawn_thread(RecordAndExit, "exit value", B_NORMAL_PRIORITY, &probe);
	ASSERT_GT(thread, 0);
	probe.resumed = true;
	ASSERT_EQ(resume_thread(thread), B_OK);
	status_t exitValue = 0;
	ASSERT_EQ(wait_for_thread(thread, &exitValue), B_OK);
	EXPECT_EQ(exitValue, 42);
	EXPECT_TRUE(probe.ranAfterResume) << "the thread ran before resume_thread";
	EXPECT_EQ(probe.seenId, thread);
}

TEST(Thread, WaitStartsAThreadThatWasNeverResumed)
{
	Probe probe;
	probe.exitValue = -7;
	thread_id thread = spawn_thread(RecordAndExit, "never resumed", B_LOW_PRIORITY, &probe);
	status_t exitValue = 0;
	ASSERT_EQ(wait_for_thread(thread, &exitValue), B_OK);
	EXPECT_EQ(exitValue, -7);
}

TEST(Thread, IdIsGoneOnceWaitedFor)
{
	Probe probe;
	thread_id thread = spawn_thread(RecordAndExit, "gone", B_NORMAL_PRIORITY, &probe);
	ASSERT_EQ(wait_for_thread(thread, nullptr), B_OK);
	EXPECT_EQ(wait_for_thread(thread, nullptr), B_BAD_THREAD_ID);
	EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_ID);
}

struct NameCase
{
	const char* given;
	const char* shown; // what the system shows: 15 bytes at most
};

void PrintTo(const NameCase& test, std::ostream* out)
{
	*out << '"' << test.given << '"';
}

class ThreadName : public testing::TestWithParam<NameCase>
{
};

TEST_P(ThreadName, IsShownBySystemCutToFifteenBytes)
{
	Probe probe;
	thread_id thread = spawn_thread(RecordAndExit, GetParam().given, B_NORMAL_PRIORITY, &probe);
	ASSERT_EQ(wait_for_thread(thread, nullptr), B_OK);
	EXPECT_STREQ(probe.systemName, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Thread, ThreadName,
                         testing::Values(NameCase{"Kessik", "Kessik"},
                                         NameCase{"fifteen bytes!!", "fifteen bytes!!"},
                                         NameCase{"Kessik render thread", "Kessik render t"},
                                         NameCase{"", ""}));

TEST(Thread, FindsASpawnedThreadByName)
{
	Probe probe;
	thread_id thread = spawn_thread(RecordAndExit, "findable by name", B_NORMAL_PRIORITY, &probe);
	EXPECT_EQ(find_thread("findable by name"), thread);
	EXPECT_EQ(find_thread("no thread has this name"), B_NAME_NOT_FOUND);
	wait_for_thread(thread, nullptr);
	EXPECT_EQ(find_thread("findable by name"), B_NAME_NOT_FOUND);
}

status_t ExitWithData(void* data)
{
	return static_cast<status_t>(reinterpret_cast<intptr_t>(data));
}

// Spawns and resumes a thread that returns exitValue, and lets it end with
// nobody waiting; true once it has left the table (it is no longer found by
// its name).
bool EndUnwaited(const char* name, status_t exitValue, thread_id* thread)
{
	*thread = spawn_thread(ExitWithData, name, B_NORMAL_PRIORITY,
	                       reinterpret_cast<void*>(intptr_t(exitValue)));
	return *thread > 0 && resume_thread(*thread) == B_OK &&
	       Eventually([name] { return find_thread(name) == B_NAME_NOT_FOUND; });
}

TEST(Thread, EndedUnwaitedLeavesTheTableButAWaitStillGetsItsExitValue)
{
	thread_id thread = 0;
	ASSERT_TRUE(EndUnwaited("ends unwaited", 17, &thread)) << "still found by name";
	EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_ID);
	status_t exitValue = 0;
	ASSERT_EQ(wait_for_thread(thread, &exitValue), B_OK);
	EXPECT_EQ(exitValue, 17);
	EXPECT_EQ(wait_for_thread(thread, &exitValue), B_BAD_THREAD_ID) << "its value came back twice";
}

// A wait that comes just as the thread ends, once it has kept its value for
// a later wait and before it leaves the table, takes that value: a second
// wait is refused. That moment is short; to make it longer, another thread
// keeps asking for a thread that never was, which each time searches a full
// table of kept values holding its lock, so that an ending thread often waits
// there to keep its value and the wait comes meanwhile.
TEST(Thread, WaitAsTheThreadEndsTakesItsValueOnce)
{
	const size_t before = BPrivate::KernelThread::Count();
	for (size_t i = 0; i < BPrivate::ExitValues::kKept; i++) {
		thread_id thread = spawn_thread(ExitWithData, "kept", B_NORMAL_PRIORITY, nullptr);
		ASSERT_EQ(resume_thread(thread), B_OK);
	}
	ASSERT_TRUE(Eventually([before] { return BPrivate::KernelThread::Count() == before; }));
	std::atomic<bool> stop{false};
	std::thread asker([&stop] {
		while (!stop)
			wait_for_thread(999'999'999, nullptr);
	});
	constexpr int kRounds = 500;
	auto signalAndExit = [](void* ending) -> status_t {
		static_cast<std::atomic<bool>*>(ending)->store(true);
		return 5;
	};
	int twice = 0;
	for (int round = 0; round < kRounds; round++) {
		std::atomic<bool> ending{false};
		thread_id thread = spawn_thread(signalAndExit, "ends", B_NORMAL_PRIORITY, &ending);
		ASSERT_EQ(resume_thread(thread), B_OK);
		while (!ending)
			std::this_thread::yield();
		status_t exitValue = 0;
		EXPECT_EQ(wait_for_thread(thread, &exitValue), B_OK) << "round " << round;
		EXPECT_EQ(exitValue, 5);
		if (wait_for_thread(thread, &exitValue) != B_BAD_THREAD_ID)
			twice++;
	}
	stop = true;
	asker.join();
	EXPECT_EQ(twice, 0) << "of " << kRounds << " threads, these gave their value twice";
}

// The values of the most recent ended threads are kept, the older ones let go.
TEST(Thread, ExitValuesOfTheLastEndedThreadsAreKept)
{
	std::vector<thread_id> threads(BPrivate::ExitValues::kKept + 1);
	for (size_t i = 0; i < threads.size(); i++)
		ASSERT_TRUE(EndUnwaited("one of many", status_t(i), &threads[i])) << i;
	EXPECT_EQ(wait_for_thread(threads[0], nullptr), B_BAD_THREAD_ID);
	for (size_t i = threads.size() - 1; i > 0; i--) {
		status_t exitValue = -1;
		ASSERT_EQ(wait_for_thread(threads[i], &exitValue), B_OK) << i;
		EXPECT_EQ(exitValue, status_t(i));
	}
}

// Threads that end side by side, unwaited, all leave the table.
TEST(Thread, ManyUnwaitedThreadsLeaveNothingBehind)
{
	const size_t before = BPrivate::KernelThread::Count();
	for (int i = 0; i < 4000; i++) {
		thread_id thread = spawn_thread(ExitWithData, "short", B_NORMAL_PRIORITY, nullptr);
		ASSERT_GT(thread, 0);
		ASSERT_EQ(resume_thread(thread), B_OK);
	}
	EXPECT_TRUE(Eventually([before] { return BPrivate::KernelThread::Count() == before; }))
	    << BPrivate::KernelThread::Count() - before << " records left";
}

TEST(Thread, ThreadsNotSpawnedHereGetIdsOfTheirOwn)
{
	thread_id mine = find_thread(nullptr);
	EXPECT_GT(mine, 0);
	EXPECT_EQ(find_thread(nullptr), mine);
	thread_id other = 0;
	std::thread([&] { other = find_thread(nullptr); }).join();
	EXPECT_GT(other, 0);
	EXPECT_NE(other, mine);
	Probe probe;
	thread_id spawned = spawn_thread(RecordAndExit, "id", B_NORMAL_PRIORITY, &probe);
	EXPECT_NE(spawned, mine);
	EXPECT_NE(spawned, other);
	wait_for_thread(spawned, nullptr);
}

status_t WaitForMyself(void*)
{
	return wait_for_thread(find_thread(nullptr), nullptr);
}

TEST(Thread, BadRequestsAreRefused)
{
	EXPECT_EQ(spawn_thread(nullptr, "no function", B_NORMAL_PRIORITY, nullptr), B_BAD_VALUE);
	EXPECT_EQ(resume_thread(-3), B_BAD_THREAD_ID);
	EXPECT_EQ(wait_for_thread(999'999'999, nullptr), B_BAD_THREAD_ID);
	thread_id self = spawn_thread(WaitForMyself, "waits for itself", B_NORMAL_PRIORITY, nullptr);
	status_t exitValue = B_OK;
	ASSERT_EQ(wait_for_thread(self, &exitValue), B_OK);
	EXPECT_EQ(exitValue, B_BAD_VALUE);
}

TEST(Clock, SystemTimeIsTheMonotonicClockInMicroseconds)
{
	using namespace std::chrono;
	auto micros = [] {
		return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
	};
	int64 before = micros();
	bigtime_t now = system_time();
	int64 after = micros();
	EXPECT_LE(before, now);
	EXPECT_LE(now, after);
}

} // namespace
