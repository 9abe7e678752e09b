// Measure: what the benchmarks count with beside the clock.
#ifndef WHORLEX_BENCH_MEASURE_H
#define WHORLEX_BENCH_MEASURE_H

#include <SupportDefs.h>

#include <vector>

// The processor time of the whole process so far, every thread (Mesa's
// workers too), in microseconds.
bigtime_t processTime();
// The middle value of the rounds' figures, which one disturbed round cannot
// move; the upper middle one for an even count. The values must not be empty.
double median(std::vector<double> values);

#endif
