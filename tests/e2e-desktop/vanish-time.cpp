// vanish-time: how long a window stays on screen after the user asks it to
// go. It watches the window, says "ready", and on a line "go" (the test then
// presses the key or clicks) or "close" (it asks the window manager to close
// the window, as the close box does) starts the clock; it prints the
// milliseconds until the window is unmapped or destroyed. It must never do
// anything else to the window.
//
// Usage: vanish-time WINDOW-ID   (on the display named by DISPLAY)
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include <poll.h>

namespace {

constexpr int kGiveUpMs = 10000;

// _NET_CLOSE_WINDOW: what a pager or the window's close box asks of the
// window manager, which then sends the window WM_DELETE_WINDOW.
void AskToClose(Display* display, Window window)
{
	XEvent event = {};
	event.xclient.type = ClientMessage;
	event.xclient.window = window;
	event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
	event.xclient.format = 32;
	event.xclient.data.l[0] = CurrentTime;
	event.xclient.data.l[1] = 2; // from a pager, which the user drives
	XSendEvent(display, DefaultRootWindow(display), False,
	           SubstructureRedirectMask | SubstructureNotifyMask, &event);
	XFlush(display);
}

bool Vanished(Display* display, Window window)
{
	while (XPending(display) > 0) {
		XEvent event;
		XNextEvent(display, &event);
		if ((event.type == UnmapNotify && event.xunmap.window == window) ||
		    (event.type == DestroyNotify && event.xdestroywindow.window == window))
			return true;
	}
	return false;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc != 2) {
		std::fprintf(stderr, "usage: vanish-time WINDOW-ID\n");
		return 2;
	}
	// Closed on every way out, so that a sanitizer build sees nothing left.
	const std::unique_ptr<Display, decltype(&XCloseDisplay)> opened(XOpenDisplay(nullptr),
	                                                                XCloseDisplay);
	Display* display = opened.get();
	if (display == nullptr) {
		std::fprintf(stderr, "vanish-time: cannot open the display\n");
		return 1;
	}
	Window window = std::strtoul(argv[1], nullptr, 0);
	XSelectInput(display, window, StructureNotifyMask);
	XWindowAttributes attributes;
	if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state == IsUnmapped) {
		std::fprintf(stderr, "vanish-time: window %s is not on screen\n", argv[1]);
		return 1;
	}
	std::printf("ready\n");
	std::fflush(stdout);

	std::string line;
	if (!std::getline(std::cin, line) || (line != "go" && line != "close")) {
		std::fprintf(stderr, "vanish-time: expected \"go\" or \"close\"\n");
		return 2;
	}
	auto start = std::chrono::steady_clock::now();
	if (line == "close")
		AskToClose(display, window);
	pollfd connection = {ConnectionNumber(display), POLLIN, 0};
	while (!Vanished(display, window)) {
		auto waited = std::chrono::steady_clock::now() - start;
		if (waited > std::chrono::milliseconds(kGiveUpMs)) {
			std::printf("never\n");
			return 1;
		}
		poll(&connection, 1, 5);
	}
	auto elapsed = std::chrono::steady_clock::now() - start;
	std::printf("%.0f\n", std::chrono::duration<double, std::milli>(elapsed).count());
	return 0;
}
