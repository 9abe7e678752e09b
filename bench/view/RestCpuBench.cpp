// The process's processor time over 10 seconds with the view at rest (every
// spin 0, nothing requested), the window's ten pulses a second included,
// beside a window of the same size without the view, in the same run; then
// with 1 and 31 spinning copies in a window that nobody sees: minimized by
// the window manager (X11 with one running; xdotool asks it), and hidden.
#include <View.h>
#include <Window.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "BenchApplication.h"
#include "CountingView.h"
#include "Measure.h"
#include "TriangleObject.h"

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

// The bench's window as the window manager knows it, once it is on screen;
// empty when none shows.
std::string windowId()
{
	std::string command = "timeout 5 xdotool search --sync --onlyvisible --maxdepth 2 --pid " +
	                      std::to_string(getpid()) + " --name '^Whorlex bench$' 2>/dev/null";
	char line[64] = "";
	FILE* pipe = popen(command.c_str(), "r");
	if (pipe == nullptr)
		return "";
	if (std::fgets(line, sizeof line, pipe) == nullptr)
		line[0] = 0;
	pclose(pipe);
	return std::string(line, std::strcspn(line, "\n"));
}

// Asks the window manager to minimize or restore the window and waits until
// it has; false when it did not (no window manager).
bool windowManager(const std::string& id, const char* action)
{
	std::string command =
	    "timeout 5 xdotool " + std::string(action) + " --sync " + id + " >/dev/null 2>&1";
	return !id.empty() && std::system(command.c_str()) == 0;
}

enum class Unseen { kMinimized, kHidden };

struct UnseenRun
{
	double percent = -1; // negative: could not be made unseen
	long frames = 0;     // drawn while unseen
	double wakeMs = 0;   // from being shown again to the next frame
};

UnseenRun unseenView(int copies, Unseen how)
{
	CountingView* view = new CountingView(BRect(0, 0, kWidth, kHeight));
	for (int i = 1; i < copies; i++)
		view->objectList.AddItem(new TriangleObject(view, quentlePath));
	BWindow* window = showInWindow(view, kWidth, kHeight);
	view->EnableDirectMode(true);
	snooze(1000000);
	UnseenRun run;
	bool unseen = true;
	const std::string id = how == Unseen::kMinimized ? windowId() : "";
	if (how == Unseen::kMinimized) {
		unseen = windowManager(id, "windowminimize");
	} else {
		window->Lock();
		window->Hide();
		window->Unlock();
	}
	if (unseen) {
		snooze(1000000);
		const long before = view->frames;
		run.percent = percentOver(kSpan);
		run.frames = view->frames - before;
		const long shown = view->frames;
		const bigtime_t start = system_time();
		if (how == Unseen::kMinimized) {
			windowManager(id, "windowactivate");
		} else {
			window->Lock();
			window->Show();
			window->Unlock();
		}
		while (view->frames == shown && system_time() - start < 5000000)
			snooze(500);
		run.wakeMs = (system_time() - start) / 1000.0;
	}
	window->Lock();
	window->Quit();
	return run;
}

bool reportUnseen(const char* what, const UnseenRun& run)
{
	if (run.percent < 0) {
		std::printf("  %-36s not measured: no window manager minimized the window\n", what);
		return true;
	}
	const bool met = run.percent <= kBudget;
	std::printf("  %-36s %6.3f %%  (%ld frames drawn; next frame %.1f ms after showing)  %s\n",
	            what, run.percent, run.frames, run.wakeMs, met ? "met" : "MISSED");
	return met;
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
	bool met = atRest <= kBudget;
	std::printf("spinning copies nobody sees, budget %.1f %%:\n", kBudget);
	for (int copies : {1, 31}) {
		const std::string minimized = "minimized, " + std::to_string(copies) + " spinning:";
		met = reportUnseen(minimized.c_str(), unseenView(copies, Unseen::kMinimized)) && met;
		const std::string hidden = "hidden, " + std::to_string(copies) + " spinning:";
		met = reportUnseen(hidden.c_str(), unseenView(copies, Unseen::kHidden)) && met;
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
