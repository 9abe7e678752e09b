// FrameStatisticsTest: the benchmark's figures on runs whose frame times are
// known, worked out by hand.
#include "FrameStatistics.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Swap times from the intervals between them, starting at 1000 µs.
std::vector<bigtime_t> swapsWith(const std::vector<bigtime_t>& intervals)
{
	std::vector<bigtime_t> swaps = {1000};
	for (bigtime_t interval : intervals)
		swaps.push_back(swaps.back() + interval);
	return swaps;
}

// 100 frames: 1 ms to 100 ms, shuffled so that order plays no part.
std::vector<bigtime_t> hundredFrames()
{
	std::vector<bigtime_t> intervals;
	for (int i = 0; i < 100; i++)
		intervals.push_back(bigtime_t((i * 37) % 100 + 1) * 1000);
	return intervals;
}

struct StatisticsCase
{
	const char* name;
	std::vector<bigtime_t> intervals;
	int64 frames;
	double seconds;
	double meanFps;
	double medianMs;
	double p95Ms;
	double p99Ms;
	double worstMs;
	double onePercentLowFps;
};

const StatisticsCase kCases[] = {
    {"no frames", {}, 0, 0, 0, 0, 0, 0, 0, 0},
    {"one frame", {20000}, 1, 0.02, 50, 20, 20, 20, 20, 50},
    {"steady 10 ms", {10000, 10000, 10000, 10000}, 4, 0.04, 100, 10, 10, 10, 10, 100},
    // Sorted 4, 6, 8, 10: the median between the middle two; nearest rank
    // puts the 95th and 99th percentile on the slowest.
    {"four uneven", {10000, 4000, 8000, 6000}, 4, 0.028, 4 / 0.028, 7, 10, 10, 10, 100},
    // One stutter of 50 ms among 9 frames of 10 ms: the mean hides it, the
    // worst frame and the 1 % low show it.
    {"one stutter",
     {10000, 10000, 10000, 10000, 50000, 10000, 10000, 10000, 10000, 10000},
     10,
     0.14,
     10 / 0.14,
     10,
     50,
     50,
     50,
     20},
    // 1 ms to 100 ms: ranks 95 and 99 of 100, and the slowest 1 % is one frame.
    {"a hundred", hundredFrames(), 100, 5.05, 100 / 5.05, 50.5, 95, 99, 100, 10},
};

TEST(FrameStatistics, FiguresOfKnownRuns)
{
	for (const StatisticsCase& row : kCases) {
		SCOPED_TRACE(row.name);
		const FrameStatistics statistics(swapsWith(row.intervals));
		EXPECT_EQ(statistics.Frames(), row.frames);
		EXPECT_NEAR(statistics.Seconds(), row.seconds, 1e-9);
		EXPECT_NEAR(statistics.MeanFramesPerSecond(), row.meanFps, 1e-6);
		EXPECT_NEAR(statistics.MedianMs(), row.medianMs, 1e-9);
		EXPECT_NEAR(statistics.PercentileMs(95), row.p95Ms, 1e-9);
		EXPECT_NEAR(statistics.PercentileMs(99), row.p99Ms, 1e-9);
		EXPECT_NEAR(statistics.WorstMs(), row.worstMs, 1e-9);
		EXPECT_NEAR(statistics.LowFramesPerSecond(1), row.onePercentLowFps, 1e-6);
	}
}

// Of 1000 frames the slowest 1 % is ten frames, whose mean rate it is, and
// the slowest 0.1 % the one slowest frame.
TEST(FrameStatistics, LowsAreTheMeanOfTheSlowestOfAThousand)
{
	std::vector<bigtime_t> intervals(990, 5000);
	for (int i = 0; i < 10; i++)
		intervals.push_back(bigtime_t(20000 + i * 2000)); // 20 to 38 ms, 290 ms in all
	const FrameStatistics statistics(swapsWith(intervals));
	EXPECT_NEAR(statistics.LowFramesPerSecond(1), 10 / 0.29, 1e-6);
	EXPECT_NEAR(statistics.LowFramesPerSecond(0.1), 1 / 0.038, 1e-6);
	EXPECT_NEAR(statistics.PercentileMs(99), 5, 1e-9);
	EXPECT_NEAR(statistics.WorstMs(), 38, 1e-9);
}

} // namespace
