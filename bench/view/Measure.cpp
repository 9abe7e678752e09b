// Measure: see Measure.h.
#include "Measure.h"

#include "Percentiles.h"

#include <OS.h>

#include <utility>

// Reduces the rounds' figures to their median, and runs a frame callback against the clock,
// counting frames and processor time once the warm-up is over.
double median(std::vector<double> values)
{
	return Percentiles(std::move(values)).Median();
}

Rate measureFrames(bigtime_t warmUp, bigtime_t span, const std::function<void()>& frame)
{
	Rate rate;
	if (span <= 0)
		return rate;
	const bigtime_t measureFrom = system_time() + warmUp;
	const bigtime_t end = measureFrom + span;
	bigtime_t startProcessor = -1;
	for (bigtime_t now = system_time(); now < end; now = system_time()) {
		if (now >= measureFrom && startProcessor < 0)
			startProcessor = processTime();
		frame();
		// Tests the time read before the frame, so one begun during the warm-up stays uncounted.
		if (now >= measureFrom)
			rate.frames++;
	}
	rate.time = span;
	rate.processor = processTime() - startProcessor;
	return rate;
}
