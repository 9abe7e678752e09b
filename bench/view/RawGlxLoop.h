// RawGlxLoop: the frame-rate benchmark's baseline, the plainest program that
// draws the view's scene: a window and a context of its own made with Xlib
// and GLX directly, no Qt and no kit, drawing and swapping in a straight
// loop on the calling thread.
#ifndef WHORLEX_BENCH_RAWGLXLOOP_H
#define WHORLEX_BENCH_RAWGLXLOOP_H

#include "Measure.h"

#include <X11/Xlib.h>

#include <functional>

// Draws the copies in a window of the size in pixels for the warm-up, then
// measures for the span. False, and nothing measured, without an X display
// with GLX. With handOver, the loop lets its context go after every frame and
// takes it back before the next, as a context that several threads share
// must be: what that alone costs.
bool rawGlxRate(int copies, const char* modelPath, int width, int height, bigtime_t warmUp,
                bigtime_t span, Rate* rate, bool handOver = false);

// Runs draw with a mapped window of the size in pixels and a GLX context of
// its own current on it; false, and draw never run, without an X display
// with GLX.
bool withGlxWindow(int width, int height,
                   const std::function<void(Display* display, Window window)>& draw);

#endif
