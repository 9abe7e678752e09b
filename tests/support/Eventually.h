// Eventually: waits for another thread to reach a state that can only be seen
// by polling (a thread blocked on a semaphore, say). The bound only keeps a
// broken kit from hanging the suite; no test depends on how long it takes.
#ifndef WHORLEX_TESTS_EVENTUALLY_H
#define WHORLEX_TESTS_EVENTUALLY_H

#include <OS.h>

#include <functional>

inline bool Eventually(const std::function<bool()>& condition)
{
	constexpr bigtime_t kGiveUpAfter = 10'000'000;
	bigtime_t end = system_time() + kGiveUpAfter;
	while (!condition()) {
		if (system_time() > end)
			return false;
		snooze(500);
	}
	return true;
}

#endif
