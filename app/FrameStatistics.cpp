// FrameStatistics: see FrameStatistics.h.
#include "FrameStatistics.h"

#include <algorithm>
#include <cmath>
#include <numeric>

FrameStatistics::FrameStatistics(const std::vector<bigtime_t>& swapTimes) : fSpan(0)
{
	if (swapTimes.size() < 2)
		return;
	fIntervals.reserve(swapTimes.size() - 1);
	for (size_t i = 1; i < swapTimes.size(); i++)
		fIntervals.push_back(swapTimes[i] - swapTimes[i - 1]);
	fSpan = swapTimes.back() - swapTimes.front();
	std::sort(fIntervals.begin(), fIntervals.end());
}

int64 FrameStatistics::Frames() const
{
	return int64(fIntervals.size());
}

double FrameStatistics::Seconds() const
{
	return fSpan / 1e6;
}

double FrameStatistics::MeanFramesPerSecond() const
{
	return fSpan > 0 ? Frames() / Seconds() : 0;
}

double FrameStatistics::PercentileMs(double percent) const
{
	if (fIntervals.empty())
		return 0;
	const double rank = std::ceil(percent / 100 * double(fIntervals.size()));
	const size_t index = size_t(std::clamp(rank, 1.0, double(fIntervals.size()))) - 1;
	return fIntervals[index] / 1e3;
}

double FrameStatistics::MedianMs() const
{
	const size_t count = fIntervals.size();
	if (count == 0)
		return 0;
	if (count % 2 == 1)
		return fIntervals[count / 2] / 1e3;
	return (fIntervals[count / 2 - 1] + fIntervals[count / 2]) / 2e3;
}

double FrameStatistics::WorstMs() const
{
	return fIntervals.empty() ? 0 : fIntervals.back() / 1e3;
}

double FrameStatistics::LowFramesPerSecond(double percent) const
{
	if (fIntervals.empty())
		return 0;
	const size_t slowest =
	    std::max<size_t>(1, size_t(double(fIntervals.size()) * percent / 100 + 1e-9));
	const bigtime_t time =
	    std::accumulate(fIntervals.end() - slowest, fIntervals.end(), bigtime_t(0));
	return time > 0 ? slowest * 1e6 / time : 0;
}
