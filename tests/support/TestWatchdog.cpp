// TestWatchdog: a listener of GoogleTest's that puts a Watchdog on each test
// from its start to its end. It adds itself to the listeners before main
// runs, so every suite has it, whatever its main.
#include "TestWatchdog.h"

#include "Watchdog.h"

#include <gtest/gtest.h>

#include <string>

#ifndef WHORLEX_TEST_SLOWDOWN
#error "the build's slowdown (WHORLEX_TEST_SLOWDOWN) is not set"
#endif

namespace {

// The watch of the test running now, or null between tests. Never destroyed
// at exit: a death test's child ends inside the test, and the watch's thread,
// which the fork did not copy, must not be waited for there. Kept in a
// global, it is no leak to LeakSanitizer in that child either.
Watchdog* sWatchdog = nullptr;

void StopWatching()
{
	delete sWatchdog;
	sWatchdog = nullptr;
}

class WatchingListener : public testing::EmptyTestEventListener
{
public:
	void OnTestStart(const testing::TestInfo& test) override
	{
		fName = std::string("the test ") + test.test_suite_name() + "." + test.name();
		Watch(TestWatchdog::kSeconds);
	}

	void OnTestEnd(const testing::TestInfo&) override { StopWatching(); }

	// The old watch ends before the new one starts.
	void Watch(double seconds)
	{
		StopWatching();
		sWatchdog = new Watchdog(fName, seconds * WHORLEX_TEST_SLOWDOWN);
	}

private:
	std::string fName;
};

// Owned by GoogleTest's listeners once appended.
WatchingListener* const sListener = [] {
	auto* listener = new WatchingListener;
	testing::UnitTest::GetInstance()->listeners().Append(listener);
	return listener;
}();

} // namespace

void TestWatchdog::Allow(double seconds)
{
	sListener->Watch(seconds);
}
