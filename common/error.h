// error: the program's one way of reporting an internal fault. A failed check
// prints its line and a fatal-error line on standard output, then the program
// carries on; nothing here ends the process or throws.
#ifndef WHORLEX_ERROR_H
#define WHORLEX_ERROR_H

// Prints "FATAL ERROR: <message>" on standard output and returns.
void fatalerror(const char* message);

// Prints "<file>:<line>: Failed assertion `<condition>'" and then the fatal-error
// line "Failed assertion!". Use it through WHORLEX_CHECK.
void reportFailedCheck(const char* condition, const char* file, int line);

// Evaluates to the condition; when it is false the check is reported first,
// with the condition's own text and the place of the check.
#define WHORLEX_CHECK(condition) \
	((condition) ? true : (reportFailedCheck(#condition, __FILE__, __LINE__), false))

#endif
