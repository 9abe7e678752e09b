// CountingView: an ObjectView that counts its frames and notes when the
// latest one began, for the benchmarks. It draws exactly as the view does.
#ifndef WHORLEX_BENCH_COUNTINGVIEW_H
#define WHORLEX_BENCH_COUNTINGVIEW_H

#include "ObjectView.h"

#include <atomic>

class BWindow;

class CountingView : public ObjectView
{
public:
	explicit CountingView(BRect frame);

	void DrawFrame(bool noPause) override;

	std::atomic<long> frames{0};
	std::atomic<bigtime_t> lastFrameStart{0};
};

// Shows a window of the given content size with the view in it, attached
// and running.
BWindow* showInWindow(BView* view, float width, float height);
// The render thread sleeps in its wait for a wake-up.
bool renderThreadSleeps(ObjectView* view);
// Stops every spin of the view's objects.
void stopSpinning(ObjectView* view);

#endif
