// DesktopTest: helpers of the tests that run a real application on the
// display: the application on the main thread (its Run is the GUI thread's
// event loop), the test's own steps on a driver thread, and real input.
#ifndef WHORLEX_DESKTOPTEST_H
#define WHORLEX_DESKTOPTEST_H

#include "ScreenShot.h"

#include <SupportDefs.h>

#include <functional>
#include <string>

class BApplication;

// A message code from its four characters, first in the most significant byte.
constexpr uint32 Code(const char (&text)[5])
{
	return uint32(uint8(text[0])) << 24 | uint32(uint8(text[1])) << 16 |
	       uint32(uint8(text[2])) << 8 | uint32(uint8(text[3]));
}

// Makes an application, runs the body on a thread of its own while Run runs
// on this thread, then asks the application to quit and returns once Run has
// returned. When Run does not return, the test fails and the program ends.
void RunWithApplication(const std::function<void()>& body);
void RunWithApplication(const std::function<BApplication*()>& makeApplication,
                        const std::function<void()>& body);

// True once the running application's Run has returned.
bool ApplicationRunReturned();

// Polls until the condition holds; false after the timeout.
bool WaitFor(const std::function<bool()>& condition, double seconds = 10);

// Runs xdotool with the arguments; the test fails if it does.
void Xdo(const std::string& arguments);

// Takes screenshots until the pixel shows the colour; the last one seen.
Rgb WaitForColor(int x, int y, Rgb color, double seconds = 10);

#endif
