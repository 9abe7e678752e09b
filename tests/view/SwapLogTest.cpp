// SwapLogTest: the benchmark's frame times are the counter's. The view's swap
// log, which the benchmark reads, notes one swap for each time the
// frame-rate counter reads its clock, each after that reading and before the
// next one, so their intervals describe the same frames on the same clock.
#include "TestWindow.h"

#include "FrameStatistics.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Frames drawn before the window is first on screen are not shown, so the
// log is set once frames are going to the screen.
TEST(SwapLog, NotesOneSwapPerReadingOfTheCountersClock)
{
	std::vector<bigtime_t> swaps;
	TestWindow test(295, 290, [](ProbeView& view) { view.EnableDirectMode(true); });
	ASSERT_TRUE(test.view->waitForFrames(10));
	test.view->SetSwapLog(&swaps);
	ASSERT_TRUE(test.view->waitForFrames(test.view->frameCount() + 80));
	// Let go under the GL lock: the render thread notes nothing afterwards.
	test.view->SetSwapLog(nullptr);
	const std::vector<bigtime_t> readings = test.view->clockReadings();
	ASSERT_GE(swaps.size(), 60u);

	// The frame of the first swap noted began at the last reading before it.
	size_t first = 0;
	while (first + 1 < readings.size() && readings[first + 1] <= swaps[0])
		first++;
	ASSERT_GE(readings.size(), first + swaps.size());
	for (size_t i = 0; i < swaps.size(); i++) {
		EXPECT_LE(readings[first + i], swaps[i]) << "swap " << i << " came before its frame began";
		if (first + i + 1 < readings.size()) {
			EXPECT_LT(swaps[i], readings[first + i + 1])
			    << "swap " << i << " came after the next frame began";
		}
	}
	const std::vector<bigtime_t> sameFrames(readings.begin() + first,
	                                        readings.begin() + first + swaps.size());
	const FrameStatistics bySwaps(swaps), byCounter(sameFrames);
	// Each swap falls within its frame, so the spans differ by less than a frame.
	EXPECT_NEAR(bySwaps.Seconds(), byCounter.Seconds(),
	            FrameStatistics(readings).WorstMs() / 1000);
	EXPECT_NEAR(bySwaps.MedianMs(), byCounter.MedianMs(), byCounter.MedianMs() * 0.25);
}

} // namespace
