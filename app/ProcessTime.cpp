// ProcessTime: see ProcessTime.h.
#include "ProcessTime.h"

#include <ctime>

bigtime_t processTime()
{
	timespec now{};
	clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
	return bigtime_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}
