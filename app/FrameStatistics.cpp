// FrameStatistics: see FrameStatistics.h.
#include "FrameStatistics.h"

#include <algorithm>
#include <numeric>

namespace {

// n swaps make n - 1 intervals; fewer than two make none.
std::vector<double> intervalsOf(const std::vector<bigtime_t>& swapTimes)
{
	std::vector<double> intervals;
	for (size_t i = 1; i < swapTimes.size(); i++)
		intervals.push_back(double(swapTimes[i] - swapTimes[i - 1]));
	return intervals;
}

} // namespace

FrameStatistics::FrameStatistics(const std::vector<bigtime_t>& swapTimes)
    : fIntervals(intervalsOf(swapTimes)),
      fSpan(swapTimes.size() < 2 ? 0 : swapTimes.back() - swapTimes.front())
{
}

int64 FrameStatistics::Frames() const
{
	return int64(fIntervals.Sorted().size());
}

double FrameStatistics::Seconds() const
{
	return fSpan / 1e6;
}

double FrameStatistics::MeanFramesPerSecond() const
{
	// Without frames, or with swaps all at one time, the span is 0 and must not be divided by.
	return fSpan > 0 ? Frames() / Seconds() : 0;
}

double FrameStatistics::PercentileMs(double percent) const
{
	return fIntervals.Percentile(percent) / 1e3;
}

double FrameStatistics::MedianMs() const
{
	return fIntervals.Median() / 1e3;
}

double FrameStatistics::WorstMs() const
{
	return fIntervals.Highest() / 1e3;
}

double FrameStatistics::LowFramesPerSecond(double percent) const
{
	const std::vector<double>& intervals = fIntervals.Sorted();
	if (intervals.empty())
		return 0;
	// 250 frames at 1 percent give 2.5, cut to 2; 50 give 0.5, raised to 1. The 1e-9 keeps a share
	// that rounding left just under a whole number from losing a frame.
	const size_t slowest =
	    std::max<size_t>(1, size_t(double(intervals.size()) * percent / 100 + 1e-9));
	// The intervals are sorted lowest first, so the slowest stand at the end: two of 20000 and
	// 30000 microseconds give 2 * 1e6 / 50000 = 40 frames per second.
	const double time = std::accumulate(intervals.end() - slowest, intervals.end(), 0.0);
	return time > 0 ? slowest * 1e6 / time : 0;
}
