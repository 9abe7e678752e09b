// send-close: presses a window's close box the way a window manager does, by
// sending it the WM_DELETE_WINDOW client message. The end-to-end tests run on
// a bare X server, where no window manager could do it for them. It must
// never destroy or touch the window otherwise.
//
// Usage: send-close WINDOW-ID   (on the display named by DISPLAY)
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
	if (argc != 2) {
		std::fprintf(stderr, "usage: send-close WINDOW-ID\n");
		return 2;
	}
	Display* display = XOpenDisplay(nullptr);
	if (display == nullptr) {
		std::fprintf(stderr, "send-close: cannot open the display\n");
		return 1;
	}
	Window window = std::strtoul(argv[1], nullptr, 0);

	XEvent event = {};
	event.xclient.type = ClientMessage;
	event.xclient.window = window;
	event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
	event.xclient.format = 32;
	event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
	event.xclient.data.l[1] = CurrentTime;
	Status sent = XSendEvent(display, window, False, NoEventMask, &event);
	XSync(display, False);
	XCloseDisplay(display);
	return sent != 0 ? 0 : 1;
}
