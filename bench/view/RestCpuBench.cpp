// The process's processor time over 10 seconds with the view at rest (every
// spin 0, nothing requested), the window's ten pulses a second included,
// beside a window of the same size without the view, in the same run.
#include <View.h>
#include <Window.h>

#include <cstdio>

#include "BenchApplication.h"
#include "CountingView.h"
#include "Measure.h"

namespace {

constexpr float kWidth = 296;
constexpr float kHeight = 290;
constexpr bigtime_t kSpan = 10000000;
constexpr double kBudget = 0.5; // percent of one core

// Percent of one core that the process used over the span.
double percentOver(bigtime_t span)
{
	const bigtime_t usedBefore = processTime();
	const bigtime_t start = system_time();
	snooze(span);
	const bigtime_t used = processTime() - usedBefore;
	return 100.0 * used / (system_time() - start);
}

double emptyWindow()
{
	BWindow* window = showInWindow(
	    new BView(BRect(0, 0, kWidth, kHeight), "empty", B_FOLLOW_ALL, 0), kWidth, kHeight);
	window->Lock();
	window->SetPulseRate(100000);
	window->Unlock();
	snooze(1000000);
	const double percent = percentOver(kSpan);
	window->Lock();
	window->Quit();
	return percent;
}

double restingView(long* frames)
{
	CountingView* view = new CountingView(BRect(0, 0, kWidth, kHeight));
	stopSpinning(view);
	BWindow* window = showInWindow(view, kWidth, kHeight);
	view->EnableDirectMode(true);
	while (!renderThreadSleeps(view))
		snooze(1000);
	snooze(1000000);
	const long before = view->frames;
	const double percent = percentOver(kSpan);
	*frames = view->frames - before;
	window->Lock();
	window->Quit();
	return percent;
}

int bench()
{
	const double baseline = emptyWindow();
	long frames = 0;
	const double atRest = restingView(&frames);
	std::printf("processor use over %.0f s, percent of one core\n", kSpan / 1e6);
	std::printf("  empty window with pulses (baseline): %6.3f %%\n", baseline);
	std::printf("  view at rest:                        %6.3f %%  (%ld frames drawn)\n", atRest,
	            frames);
	std::printf("  ratio view / baseline:               %6.2f\n", atRest / baseline);
	std::printf("  ratio view / budget of %.1f %%:        %6.2f  %s\n", kBudget, atRest / kBudget,
	            atRest <= kBudget ? "met" : "MISSED");
	return atRest <= kBudget ? 0 : 1;
}

} // namespace

int main()
{
	BenchApplication application(bench);
	return application.RunBench();
}
