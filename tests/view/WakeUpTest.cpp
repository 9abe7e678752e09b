// Requests from another thread at every moment of the render thread's way
// from one pass to its sleep: each must be followed by a frame that shows it.
// The scene is at rest, so nothing but the request can cause that frame.
#include "TestWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

namespace {

// Waits, without sleeping, until the render thread has drawn stamp; false
// after a few seconds, which only a lost request takes.
bool drawn(ProbeView& view, int stamp)
{
	const bigtime_t end = system_time() + 5000000;
	while (view.drawnStamp != stamp) {
		if (system_time() > end)
			return false;
		std::this_thread::yield();
	}
	return true;
}

TEST(WakeUp, EveryRequestIsFollowedByAFrameThatShowsIt)
{
	TestWindow test(296, 290, stopSpinning, ProbeView::Mode::kBare);
	ASSERT_TRUE(test.waitUntilIdle());
	std::minstd_rand random(20240601);
	std::uniform_int_distribution<int> pause(0, 3000);
	for (int stamp = 1; stamp <= 20000; stamp++) {
		for (int step = pause(random); step > 0; step--)
			std::atomic_signal_fence(std::memory_order_seq_cst);
		test.view->stamp = stamp;
		test.requestFrame();
		ASSERT_TRUE(drawn(*test.view, stamp)) << "request " << stamp << " was lost";
	}
}

} // namespace
