// Measure: what the benchmarks count with beside the clock.
#ifndef WHORLEX_BENCH_MEASURE_H
#define WHORLEX_BENCH_MEASURE_H

#include "ProcessTime.h"

#include <SupportDefs.h>

#include <functional>
#include <vector>

// Frames drawn over a time, and the processor time they took.
struct Rate
{
	long frames = 0;
	bigtime_t time = 0;
	bigtime_t processor = 0;

	double perSecond() const { return time > 0 ? frames * 1e6 / time : 0; }
	double processorPerFrame() const { return frames > 0 ? double(processor) / frames : 0; }
};

// Draws frames in a straight loop for the warm-up, then counts them and the
// processor time they take over the span. A span of 0 draws nothing.
Rate measureFrames(bigtime_t warmUp, bigtime_t span, const std::function<void()>& frame);

// The middle value of the rounds' figures, which one disturbed round cannot
// move (Percentiles' median).
double median(std::vector<double> values);

#endif
