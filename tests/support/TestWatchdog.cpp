// TestWatchdog: a listener of GoogleTest's that puts a Watchdog on each test
// from its start to its end. It adds itself to the listeners before main
// runs, so every suite has it, whatever its main.
#include "TestWatchdog.h"

#include "Watchdog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#ifndef WHORLEX_TEST_SLOWDOWN
#error "the build's slowdown (WHORLEX_TEST_SLOWDOWN) is not set"
#endif

namespace {

class WatchingListener : public testing::EmptyTestEventListener
{
public:
	void OnTestStart(const testing::TestInfo& test) override
	{
		fName = std::string("the test ") + test.test_suite_name() + "." + test.name();
		Watch(TestWatchdog::kSeconds);
	}

	void OnTestEnd(const testing::TestInfo&) override { fWatchdog.reset(); }

	void Watch(double seconds)
	{
		// The old watch ends before the new one starts.
		fWatchdog.reset();
		fWatchdog = std::make_unique<Watchdog>(fName, seconds * WHORLEX_TEST_SLOWDOWN);
	}

private:
	std::string fName;
	std::unique_ptr<Watchdog> fWatchdog;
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
