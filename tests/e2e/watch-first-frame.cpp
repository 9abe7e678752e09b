// watch-first-frame: watches an area of the screen from the moment a
// top-level window of the given name is mapped until that area shows a first
// frame of the program's own (enough red pixels, red over 0.3 and green under 0.24), reading the
// screen every millisecond or so, and tells for how long pure white pixels
// (a root weave showing through) were in the area before. Exits 1 if they
// ever were, 2 if no frame came within the time allowed.
//
// Usage: watch-first-frame NAME WIDTHxHEIGHT+X+Y SECONDS   (on $DISPLAY)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Windows come and go while they are looked at; a window gone meanwhile is
// simply not the one looked for.
int ignoreError(Display*, XErrorEvent*)
{
	return 0;
}

bool mappedTopLevel(Display* display, const char* name)
{
	Window root = 0, parent = 0, *children = nullptr;
	unsigned count = 0;
	bool found = false;
	if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
		return false;
	for (unsigned i = 0; i < count && !found; i++) {
		char* title = nullptr;
		XWindowAttributes attributes;
		if (XFetchName(display, children[i], &title) && title != nullptr) {
			found = std::strcmp(title, name) == 0 &&
			        XGetWindowAttributes(display, children[i], &attributes) &&
			        attributes.map_state == IsViewable;
			XFree(title);
		}
	}
	XFree(children);
	return found;
}

struct Look
{
	long white = 0;
	long red = 0;
};

Look look(Display* display, int x, int y, int width, int height)
{
	Look seen;
	XImage* image =
	    XGetImage(display, DefaultRootWindow(display), x, y, width, height, AllPlanes, ZPixmap);
	if (image == nullptr)
		return seen;
	for (int row = 0; row < height; row++) {
		for (int column = 0; column < width; column++) {
			unsigned long pixel = XGetPixel(image, column, row);
			unsigned r = (pixel >> 16) & 255, g = (pixel >> 8) & 255, b = pixel & 255;
			seen.white += r == 255 && g == 255 && b == 255;
			seen.red += r > 77 && g < 60;
		}
	}
	XDestroyImage(image);
	return seen;
}

} // namespace

int main(int argc, char** argv)
{
	int width = 0, height = 0, x = 0, y = 0;
	if (argc != 4 || std::sscanf(argv[2], "%dx%d+%d+%d", &width, &height, &x, &y) != 4) {
		std::fprintf(stderr, "usage: watch-first-frame NAME WIDTHxHEIGHT+X+Y SECONDS\n");
		return 3;
	}
	// Closed on every way out, so that a sanitizer build sees nothing left.
	const std::unique_ptr<Display, decltype(&XCloseDisplay)> opened(XOpenDisplay(nullptr),
	                                                                XCloseDisplay);
	Display* display = opened.get();
	if (display == nullptr) {
		std::fprintf(stderr, "watch-first-frame: cannot open the display\n");
		return 3;
	}
	XSetErrorHandler(ignoreError);
	const auto deadline = Clock::now() + std::chrono::duration<double>(std::atof(argv[3]));
	while (!mappedTopLevel(display, argv[1])) {
		if (Clock::now() > deadline)
			return 2;
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	const auto mapped = Clock::now();
	double whiteMs = 0;
	long looks = 0, whiteLooks = 0;
	auto last = mapped;
	for (;;) {
		Look seen = look(display, x, y, width, height);
		const auto now = Clock::now();
		looks++;
		if (seen.white > 0) {
			whiteLooks++;
			whiteMs += std::chrono::duration<double, std::milli>(now - last).count();
		}
		last = now;
		if (seen.red > 500)
			break;
		if (now > deadline)
			return 2;
	}
	std::printf("first frame %.1f ms after the window was mapped; %ld looks, %ld with the desktop "
	            "showing through (%.1f ms)\n",
	            std::chrono::duration<double, std::milli>(last - mapped).count(), looks, whiteLooks,
	            whiteMs);
	return whiteLooks > 0 ? 1 : 0;
}
