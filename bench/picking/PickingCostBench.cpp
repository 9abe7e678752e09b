// The time of one pick (ObjectAtPoint, the whole work of a click before any
// drag or menu) beside the time of one frame (DrawFrame) of the same scene:
// 31, 200 and then 10,000 copies of the default model at rest in a 296 x 290
// view.
// Frames and picks take turns, round by round, on one thread holding the
// window's lock while the render thread sleeps, so both meet the same
// machine; the ratio is the median of the rounds'.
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
constexpr int kRounds = 7;
constexpr double kTarget = 0.25;

struct Scene
{
	int copies;
	int perRound; // frames, and as many picks, in each round
};

// Fewer calls a round for the bigger scene, whose frames take far longer.
constexpr Scene kScenes[] = {{31, 40}, {200, 6}, {10000, 1}};

// Microseconds per call of what, over count calls.
template <typename Work> double timeOf(int count, Work what)
{
	const bigtime_t start = system_time();
	for (int i = 0; i < count; i++)
		what(i);
	return double(system_time() - start) / count;
}

struct Result
{
	double frame;
	double pick;
	double ratio;
};

Result measure(const Scene& scene)
{
	CountingView* view = new CountingView(BRect(0, 0, kWidth, kHeight));
	for (int i = 1; i < scene.copies; i++)
		view->objectList.AddItem(new TriangleObject(view, quentlePath));
	stopSpinning(view);
	BWindow* window = showInWindow(view, kWidth, kHeight);
	view->EnableDirectMode(true);
	while (!renderThreadSleeps(view))
		snooze(1000);

	std::vector<double> frames, picks, ratios;
	window->Lock();
	for (int round = 0; round < kRounds; round++) {
		const double frame = timeOf(scene.perRound, [&](int i) { view->DrawFrame(i > 0); });
		// Points all over the view, on the copies and beside them.
		const double pick = timeOf(scene.perRound, [&](int i) {
			const int spot = (round * scene.perRound + i) % 40;
			view->ObjectAtPoint(BPoint(kWidth * (spot % 8) / 8, kHeight * (spot / 8) / 5));
		});
		frames.push_back(frame);
		picks.push_back(pick);
		ratios.push_back(pick / frame);
	}
	window->Quit();
	return {median(frames), median(picks), median(ratios)};
}

int bench()
{
	std::printf("picking cost against a frame, %g x %g view, %d rounds, target ratio <= %g\n",
	            kWidth, kHeight, kRounds, kTarget);
	std::printf("%8s %10s %12s %12s %14s %8s\n", "copies", "per round", "frame us", "pick us",
	            "median ratio", "target");
	int status = 0;
	for (const Scene& scene : kScenes) {
		const Result result = measure(scene);
		const bool met = result.ratio <= kTarget;
		std::printf("%8d %10d %12.1f %12.1f %14.3f %8s\n", scene.copies, scene.perRound,
		            result.frame, result.pick, result.ratio, met ? "met" : "MISSED");
		std::fflush(stdout);
		if (!met)
			status = 1;
	}
	return status;
}

} // namespace

int main()
{
	BenchApplication application(bench);
	return application.RunBench();
}
