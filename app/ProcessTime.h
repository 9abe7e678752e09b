// ProcessTime: the processor time of the whole process so far, every thread
// of it (Mesa's workers too), in microseconds. The command line's benchmark
// and the benchmarks in bench/ read it the same way.
#ifndef WHORLEX_PROCESSTIME_H
#define WHORLEX_PROCESSTIME_H

#include <SupportDefs.h>

bigtime_t processTime();

#endif
