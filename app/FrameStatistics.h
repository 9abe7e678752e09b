// FrameStatistics: what a run of frames says, from the times at which their
// swaps returned: how many frames, over how long, and how their times spread.
// A mean hides stutter, so the slow frames are told apart: percentiles of the
// frame time and the "1 % low" and "0.1 % low" frame rates. It never reads a
// clock itself.
#ifndef WHORLEX_FRAMESTATISTICS_H
#define WHORLEX_FRAMESTATISTICS_H

#include "Percentiles.h"

#include <SupportDefs.h>

#include <vector>

class FrameStatistics
{
public:
	// swapTimes in microseconds, in the order of the swaps. The first swap
	// starts the run: n swaps make n - 1 frames, each one interval long.
	explicit FrameStatistics(const std::vector<bigtime_t>& swapTimes);

	int64 Frames() const;
	double Seconds() const;
	double MeanFramesPerSecond() const;
	// The frame time in milliseconds below which the given percentage of
	// frames fall (nearest rank: the smallest time that at least that share
	// of the frames does not exceed). 0 without frames.
	double PercentileMs(double percent) const;
	// The middle frame time, or the mean of the two middle ones.
	double MedianMs() const;
	double WorstMs() const;
	// The frame rate of the slowest percent of the frames (at least one):
	// their count over the time they took together, so the frame rate of
	// their mean frame time ("1 % low" for 1).
	double LowFramesPerSecond(double percent) const;

private:
	Percentiles fIntervals; // in microseconds
	bigtime_t fSpan;
};

#endif
