// TestWatchdog: every test runs watched (each suite's program is built with
// TestWatchdog.cpp, see tests/CMakeLists.txt). A test still running after its
// bound ends the program with the test's name and every thread's stack, so a
// hang fails in seconds rather than at ctest's timeout. The bound is
// kSeconds, times the build's slowdown (a sanitizer build runs several times
// slower); a test that is long by design allows itself more.
#ifndef WHORLEX_TESTS_TEST_WATCHDOG_H
#define WHORLEX_TESTS_TEST_WATCHDOG_H

namespace TestWatchdog {

constexpr double kSeconds = 30;

// The running test may go on for this many seconds from now (times the
// build's slowdown).
void Allow(double seconds);

} // namespace TestWatchdog

#endif
