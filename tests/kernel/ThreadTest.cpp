// Threads: suspended start, exit values, names the system shows, ids for the
// calling thread, and the clock.
#include <OS.h>

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

// Shared by a test and the thread it spawns: the test sets exitValue before the thread starts, and
// reads the plain fields only after wait_for_thread has returned, so they need no lock. It lives
// on the test's stack, so the thread must have ended before the test returns.
struct Probe
{
	// Atomic because a thread that started too early would read it while the test writes it.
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
	// Set before the resume, so a correctly suspended thread can only read true. A thread already
	// running since the spawn could read false, which ranAfterResume keeps for the check below.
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
	// Nothing has resumed the thread, so the wait must start it itself or block for good. The -7
	// arrives through exitValue, apart from the wait's own B_OK.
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

// googletest finds this by argument-dependent lookup and names a failing case by its text.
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

// The second name is exactly 15 bytes and stays whole; the third has 20 and loses its last five,
// "hread".
INSTANTIATE_TEST_SUITE_P(Thread, ThreadName,
                         testing::Values(NameCase{"Kessik", "Kessik"},
                                         NameCase{"fifteen bytes!!", "fifteen bytes!!"},
                                         NameCase{"Kessik render thread", "Kessik render t"},
                                         NameCase{"", ""}));

TEST(Thread, FindsASpawnedThreadByName)
{
	Probe probe;
	// This name has 16 characters, one more than the system keeps, so the lookup has to match the
	// full name and not the cut one.
	thread_id thread = spawn_thread(RecordAndExit, "findable by name", B_NORMAL_PRIORITY, &probe);
	EXPECT_EQ(find_thread("findable by name"), thread);
	EXPECT_EQ(find_thread("no thread has this name"), B_NAME_NOT_FOUND);
	wait_for_thread(thread, nullptr);
	EXPECT_EQ(find_thread("findable by name"), B_NAME_NOT_FOUND);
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

// The result of the inner wait becomes the thread's exit value, which is how the test gets to see
// it.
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
	// This wait starts the thread and succeeds; the refusal of the inner one shows only in
	// exitValue, which begins as B_OK so that a value never written fails the check.
	ASSERT_EQ(wait_for_thread(self, &exitValue), B_OK);
	EXPECT_EQ(exitValue, B_BAD_VALUE);
}

TEST(Clock, SystemTimeIsTheMonotonicClockInMicroseconds)
{
	using namespace std::chrono;
	auto micros = [] {
		return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
	};
	// The two readings bracket system_time. Cutting to whole microseconds can make neighbours
	// equal (5.2 and 5.9 both give 5), hence "at most" and not "less than".
	int64 before = micros();
	bigtime_t now = system_time();
	int64 after = micros();
	EXPECT_LE(before, now);
	EXPECT_LE(now, after);
}

} // namespace
