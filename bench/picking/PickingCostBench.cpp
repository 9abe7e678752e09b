// The time of one pick (ObjectAtPoint, the whole work of a click before any
// drag or menu) beside the time of one frame (DrawFrame) of the same scene:
// 31 copies of the default model at rest in a 296 x 290 view. Frames and
// picks take turns, round by round, on one thread holding the window's lock
// while the render thread sleeps, so both meet the same machine; the ratio
// is the median of the rounds'.
#include <Window.h>

#include <cstdio>
#include <vector>

#include "BenchApplication.h"
#include "CountingView.h"
#include "Measure.h"
#include "TriangleObject.h"

namespace {

constexpr float kWidth = 296;
constexpr float kHeight = 290;
constexpr int kCopies = 31;
constexpr int kRounds = 7;
constexpr int kPerRound = 40;
constexpr double kTarget = 1.5;

// Microseconds per call of what, over kPerRound calls.
template <typename Work> double timeOf(Work what)
{
	const bigtime_t start = system_time();
	for (int i = 0; i < kPerRound; i++)
		what(i);
	return double(system_time() - start) / kPerRound;
}

int bench()
{
	CountingView* view = new CountingView(BRect(0, 0, kWidth, kHeight));
	for (int i = 1; i < kCopies; i++)
		view->objectList.AddItem(new TriangleObject(view, quentlePath));
	stopSpinning(view);
	BWindow* window = showInWindow(view, kWidth, kHeight);
	view->EnableDirectMode(true);
	while (!renderThreadSleeps(view))
		snooze(1000);

	std::vector<double> frames, picks, ratios;
	window->Lock();
	for (int round = 0; round < kRounds; round++) {
		const double frame = timeOf([&](int i) { view->DrawFrame(i > 0); });
		// Points all over the view, on the copies and beside them.
		const double pick = timeOf([&](int i) {
			view->ObjectAtPoint(BPoint(kWidth * (i % 8) / 8, kHeight * (i / 8) / 5));
		});
		frames.push_back(frame);
		picks.push_back(pick);
		ratios.push_back(pick / frame);
	}
	window->Quit();

	const double ratio = median(ratios);
	std::printf("picking cost, %d copies, %g x %g view, %d rounds of %d frames and %d picks\n",
	            kCopies, kWidth, kHeight, kRounds, kPerRound, kPerRound);
	std::printf("%12s %12s %14s %8s\n", "frame us", "pick us", "median ratio", "target");
	std::printf("%12.1f %12.1f %14.3f %8s\n", median(frames), median(picks), ratio,
	            ratio <= kTarget ? "<= 1.5" : "MISSED");
	return ratio <= kTarget ? 0 : 1;
}

} // namespace

int main()
{
	BenchApplication application(bench);
	return application.RunBench();
}
