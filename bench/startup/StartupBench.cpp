// StartupBench: how long Whorlex takes from its start to a first frame with
// the shell on screen, against glxgears started the same way. Both run on the
// display named by DISPLAY, in turns, on a black ground, and the screen is
// watched from outside: the window's mapping as the X server reports it, and
// the first frame as the first screenshot of the window's area (one every
// 5 ms) in which the red of the shell, or of glxgears' first gear, covers
// enough pixels. It must never signal a process it did not start.
//
// Usage: startup-bench [PROGRAM]   (the program defaults to whorlex beside it)
#include "Measure.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 5;
constexpr auto kPollInterval = std::chrono::milliseconds(5);
constexpr auto kGiveUp = std::chrono::seconds(20);
// Where both windows show their content: Whorlex's fixed place, and the same
// geometry asked of glxgears.
constexpr int kLeft = 5, kTop = 25, kWidth = 296, kHeight = 291;
// A first frame: this many pixels of the area whose red is above 30 % and
// clearly above their green. The grey menu bar, the window manager's frame
// and the black ground have none; the shell and the red gear have thousands.
constexpr int kRedPixels = 500;

struct Timing
{
	double mappedMs;
	double frameMs;
};

double MsSince(Clock::time_point start)
{
	return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

pid_t Start(const std::vector<std::string>& command)
{
	std::fflush(stdout);
	pid_t pid = fork();
	if (pid == 0) {
		std::vector<char*> argv;
		for (const std::string& word : command)
			argv.push_back(const_cast<char*>(word.c_str()));
		argv.push_back(nullptr);
		freopen("/dev/null", "w", stdout);
		execvp(argv[0], argv.data());
		_exit(127);
	}
	return pid;
}

int RedPixels(Display* display)
{
	XImage* image = XGetImage(display, DefaultRootWindow(display), kLeft, kTop, kWidth, kHeight,
	                          AllPlanes, ZPixmap);
	if (image == nullptr)
		return 0;
	int red = 0;
	for (int y = 0; y < kHeight; y++) {
		for (int x = 0; x < kWidth; x++) {
			unsigned long pixel = XGetPixel(image, x, y);
			unsigned long r = (pixel & image->red_mask) >> 16;
			unsigned long g = (pixel & image->green_mask) >> 8;
			if (r > 77 && r > g + 40)
				red++;
		}
	}
	XDestroyImage(image);
	return red;
}

// The screen goes back to a black ground before the next start: what a
// window leaves on a root without a background would pass for the next
// program's first frame.
void ClearScreen(Display* display)
{
	Window root = DefaultRootWindow(display);
	XSetWindowBackground(display, root, BlackPixel(display, DefaultScreen(display)));
	for (int tries = 0; tries < 100; tries++) {
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
		XClearWindow(display, root);
		XSync(display, False);
		if (RedPixels(display) == 0)
			return;
	}
	std::fprintf(stderr, "startup-bench: the screen stays red where the windows open\n");
}

// One start: the times from the fork to the first window mapped on the root
// and to the first frame, or nothing when the program showed none in time.
std::optional<Timing> Measure(Display* display, const std::vector<std::string>& command)
{
	XSync(display, True);
	Clock::time_point start = Clock::now();
	pid_t pid = Start(command);
	std::optional<double> mapped;
	std::optional<Timing> timing;
	while (Clock::now() - start < kGiveUp) {
		while (XPending(display) > 0) {
			XEvent event;
			XNextEvent(display, &event);
			if (event.type == MapNotify && !mapped)
				mapped = MsSince(start);
		}
		if (mapped && RedPixels(display) >= kRedPixels) {
			timing = Timing{*mapped, MsSince(start)};
			break;
		}
		std::this_thread::sleep_for(kPollInterval);
	}
	kill(pid, SIGTERM);
	waitpid(pid, nullptr, 0);
	ClearScreen(display);
	return timing;
}

std::string BesideThisProgram(const char* name)
{
	char self[4096];
	ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
	if (length <= 0)
		return name;
	std::string path(self, size_t(length));
	return path.substr(0, path.rfind('/') + 1) + name;
}

} // namespace

int main(int argc, char** argv)
{
	Display* display = XOpenDisplay(nullptr);
	if (display == nullptr) {
		std::fprintf(stderr, "startup-bench: no display (run it under scripts/with-xvfb)\n");
		return 1;
	}
	XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
	const std::vector<std::string> whorlex = {argc > 1 ? argv[1] : BesideThisProgram("whorlex")};
	const std::vector<std::string> gears = {"glxgears", "-geometry",
	                                        std::to_string(kWidth) + "x" + std::to_string(kHeight) +
	                                            "+" + std::to_string(kLeft) + "+" +
	                                            std::to_string(kTop)};

	ClearScreen(display);
	std::vector<double> ours, theirs, oursMapped, theirsMapped;
	for (int run = 0; run < kRuns; run++) {
		std::optional<Timing> own = Measure(display, whorlex);
		std::optional<Timing> base = Measure(display, gears);
		if (!own || !base) {
			std::fprintf(stderr, "startup-bench: %s showed no frame within %lld s\n",
			             !own ? whorlex[0].c_str() : "glxgears",
			             static_cast<long long>(kGiveUp.count()));
			return 1;
		}
		std::printf("run %d: whorlex mapped %6.1f ms, frame %6.1f ms; "
		            "glxgears mapped %6.1f ms, frame %6.1f ms\n",
		            run + 1, own->mappedMs, own->frameMs, base->mappedMs, base->frameMs);
		ours.push_back(own->frameMs);
		theirs.push_back(base->frameMs);
		oursMapped.push_back(own->mappedMs);
		theirsMapped.push_back(base->mappedMs);
	}
	std::vector<double> ratios;
	for (int run = 0; run < kRuns; run++)
		ratios.push_back(ours[run] / theirs[run]);
	std::printf("median: whorlex mapped %.1f ms, frame %.1f ms; glxgears mapped %.1f ms, "
	            "frame %.1f ms\n",
	            median(oursMapped), median(ours), median(theirsMapped), median(theirs));
	std::printf("start to first frame, whorlex / glxgears: %.2f (median of %d ratios)\n",
	            median(ratios), kRuns);
	XCloseDisplay(display);
	return 0;
}
