// Measure: see Measure.h.
#include "Measure.h"

#include <OS.h>

#include <algorithm>
#include <ctime>

// Sets the system clock against the process's CPU clock: measureFrames runs a callback until a
// deadline and reports both figures, and median condenses the rounds.
bigtime_t processTime()
{
	timespec now{};
	clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
	return bigtime_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

double median(std::vector<double> values)
{
	std::sort(values.begin(), values.end());
	return values[values.size() / 2];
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
		// A frame counts by when it began, so one begun in the warm-up stays out even if it ends
		// inside the span.
		if (now >= measureFrom)
			rate.frames++;
	}
	rate.time = span;
	rate.processor = processTime() - startProcessor;
	return rate;
}
