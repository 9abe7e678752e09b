// error: see error.h.
#include "error.h"

#include <cstdio>

// Both reports end in this function's flush, so their lines leave the buffer even if the process
// crashes later.
void fatalerror(const char* message)
{
	std::printf("FATAL ERROR: %s\n", message);
	std::fflush(stdout);
}

void reportFailedCheck(const char* condition, const char* file, int line)
{
	std::printf("%s:%d: Failed assertion `%s'\n", file, line, condition);
	fatalerror("Failed assertion!");
}
