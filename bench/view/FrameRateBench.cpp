// Frames per second of the view with 1, 8 and 31 copies of the default model
// in a 296 x 290 view, against a raw Xlib + GLX loop that draws the same
// strips with the same lights and materials in a window of the same size,
// taking turns in the same run. The raw loop has no toolkit, no kit, no render
// thread, no passes, no locks, no option state and no counter: the ratio is
// what all of that costs. Between the two, the same loop drawn through the
// kit's GL view from this thread tells the kit's share from the view's.
// Beside the ratio, the processor time a frame takes in each (every thread of
// the process, Mesa's workers too), which a busy machine disturbs far less
// than the clock. The raw loop once more, letting its context go and taking
// it back every frame as the kit must (one context, handed from thread to
// thread), shows what that handover alone costs. Without an X display the
// raw loop is made with wayland-client, xdg-shell and EGL instead. On a
// scaled screen (QT_SCALE_FACTOR=2) the view draws at the screen's own pixels,
// and the raw loop draws that many.
#include <FindDirectory.h>
#include <GLView.h>
#include <Window.h>

#include <cstdio>
#include <vector>

#include "BareScene.h"
#include "BenchApplication.h"
#include "CountingView.h"
#include "Measure.h"
#include "RawEglLoop.h"
#include "RawGlxLoop.h"
#include "TriangleObject.h"

namespace {

constexpr float kWidth = 296;
constexpr float kHeight = 290;
constexpr bigtime_t kWarmUp = 500000;
constexpr bigtime_t kMeasure = 1500000;
// Bare loop and view take turns, round by round, so that a change in the
// machine's load meets both; the ratio is the median of the rounds' ratios.
constexpr int kRounds = 9;
constexpr double kTarget = 0.97;
// Scaled, the view draws its frames as the raw loop does, but the desktop
// composes a window of more pixels around it.
constexpr double kScaledTarget = 0.9;

Rate viewRate(int copies)
{
	CountingView* view = new CountingView(BRect(0, 0, kWidth, kHeight));
	for (int i = 1; i < copies; i++)
		view->objectList.AddItem(new TriangleObject(view, quentlePath));
	BWindow* window = showInWindow(view, kWidth, kHeight);
	view->EnableDirectMode(true);
	snooze(kWarmUp);
	const long startFrames = view->frames;
	const bigtime_t start = system_time();
	const bigtime_t startProcessor = processTime();
	snooze(kMeasure);
	Rate rate{view->frames - startFrames, system_time() - start, processTime() - startProcessor};
	window->Lock();
	window->Quit();
	return rate;
}

// The same scene through the kit's GL view, but drawn straight from this
// thread: what the view's own work costs beside the kit's.
Rate kitRate(int copies)
{
	BGLView* view = new BGLView(BRect(0, 0, kWidth, kHeight), "bare view", B_FOLLOW_ALL, 0,
	                            BGL_RGB | BGL_DEPTH | BGL_DOUBLE);
	BWindow* window = showInWindow(view, kWidth, kHeight);
	view->EnableDirectMode(true);
	BareScene scene(copies, quentlePath);
	view->LockGL();
	const BRect pixels = view->DeviceBounds();
	BareScene::SetUp(int(pixels.Width()) + 1, int(pixels.Height()) + 1);
	view->UnlockGL();

	const Rate rate = measureFrames(kWarmUp, kMeasure, [&] {
		view->LockGL();
		scene.DrawFrame();
		view->SwapBuffers();
		view->UnlockGL();
	});
	window->Lock();
	window->Quit();
	return rate;
}

// The view's device bounds, once it is on screen.
BRect deviceBounds()
{
	BGLView* view = new BGLView(BRect(0, 0, kWidth, kHeight), "sized view", B_FOLLOW_ALL, 0,
	                            BGL_RGB | BGL_DEPTH | BGL_DOUBLE);
	BWindow* window = showInWindow(view, kWidth, kHeight);
	const BRect pixels = view->DeviceBounds();
	window->Lock();
	window->Quit();
	return pixels;
}

// The median of the rounds' ratios of a to b, frames per second and
// processor time per frame (b's over a's, so that more is better in both).
struct Ratios
{
	std::vector<double> rate;
	std::vector<double> processor;

	void Add(const Rate& a, const Rate& b)
	{
		rate.push_back(a.perSecond() / b.perSecond());
		processor.push_back(b.processorPerFrame() / a.processorPerFrame());
	}
};

int bench()
{
	// The view's constructor fills quentlePath; the bare loops need it first.
	char etc[1024] = "";
	find_directory(B_SYSTEM_ETC_DIRECTORY, -1, false, etc, sizeof etc);
	std::snprintf(quentlePath, sizeof quentlePath, "%s/quentle.data", etc);
	const BRect pixels = deviceBounds();
	const int width = int(pixels.Width()) + 1;
	const int height = int(pixels.Height()) + 1;
	const bool scaled = width != int(kWidth) + 1;
	const double target = scaled ? kScaledTarget : kTarget;

	// The raw loop of the display at hand: X11 when there is one, else Wayland.
	using RawLoop = bool (*)(int, const char*, int, int, bigtime_t, bigtime_t, Rate*, bool);
	RawLoop rawLoop = nullptr;
	const char* baseline = "no raw loop on this display: the kit's GL view drawn straight";
	Rate probe;
	if (rawGlxRate(1, quentlePath, width, height, 0, 0, &probe))
		rawLoop = rawGlxRate, baseline = "a raw Xlib + GLX loop";
	else if (rawEglRate(1, quentlePath, width, height, 0, 0, &probe))
		rawLoop = rawEglRate, baseline = "a raw wayland-client + EGL loop";
	const bool raw = rawLoop != nullptr;
	std::printf("frame rate, %d x %d view (%d x %d device pixels), %d rounds of %.1f s each; "
	            "baseline: %s\n",
	            int(kWidth) + 1, int(kHeight) + 1, width, height, kRounds, kMeasure / 1e6, baseline);
	std::printf("%6s %9s %9s %9s %12s %8s %14s %13s %14s\n", "copies", "raw fps", "kit fps",
	            "view fps", "median ratio", "target", "cpu/frame rat.", "kit/raw ratio",
	            "handover/raw");
	bool met = true;
	for (int copies : {1, 8, 31}) {
		Rate rawSum, kitSum, viewSum;
		Ratios viewToBase, kitToRaw, handOverToRaw;
		for (int round = 0; round < kRounds; round++) {
			Rate rawRound, handOverRound;
			if (raw) {
				rawLoop(copies, quentlePath, width, height, kWarmUp, kMeasure, &rawRound, false);
				rawLoop(copies, quentlePath, width, height, kWarmUp, kMeasure, &handOverRound, true);
				handOverToRaw.Add(handOverRound, rawRound);
			}
			const Rate kitRound = kitRate(copies);
			const Rate viewRound = viewRate(copies);
			rawSum.frames += rawRound.frames, rawSum.time += rawRound.time;
			kitSum.frames += kitRound.frames, kitSum.time += kitRound.time;
			viewSum.frames += viewRound.frames, viewSum.time += viewRound.time;
			viewToBase.Add(viewRound, raw ? rawRound : kitRound);
			if (raw)
				kitToRaw.Add(kitRound, rawRound);
		}
		const double ratio = median(viewToBase.rate);
		met = met && ratio >= target;
		std::printf("%6d %9.1f %9.1f %9.1f %12.3f %8s %14.3f %13.3f %14.3f\n", copies,
		            rawSum.perSecond(), kitSum.perSecond(), viewSum.perSecond(), ratio,
		            ratio >= target ? (scaled ? ">= 0.9" : ">= 0.97") : "MISSED", median(viewToBase.processor),
		            raw ? median(kitToRaw.rate) : 0.0, raw ? median(handOverToRaw.rate) : 0.0);
		std::fflush(stdout);
	}
	return met ? 0 : 1;
}

} // namespace

int main()
{
	BenchApplication application(bench);
	return application.RunBench();
}
