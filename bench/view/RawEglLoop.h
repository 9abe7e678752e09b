// RawEglLoop: the frame-rate benchmark's baseline on Wayland, the plainest
// program that draws the view's scene there: a toplevel surface and a context
// of its own made with wayland-client, xdg-shell and EGL directly, no Qt and
// no kit, drawing and swapping in a straight loop on the calling thread. Its
// swaps wait for the compositor's frame callbacks, as the view's do.
#ifndef WHORLEX_BENCH_RAWEGLLOOP_H
#define WHORLEX_BENCH_RAWEGLLOOP_H

#include "Measure.h"

// As rawGlxRate, on the compositor named by WAYLAND_DISPLAY. False, and
// nothing measured, without one that offers xdg-shell and desktop OpenGL.
bool rawEglRate(int copies, const char* modelPath, int width, int height, bigtime_t warmUp,
                bigtime_t span, Rate* rate, bool handOver = false);

#endif
