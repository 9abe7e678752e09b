// RawGlxLoop: see RawGlxLoop.h.
#include "RawGlxLoop.h"

#include "BareScene.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

namespace {

// Waits until the server has mapped the window, so the first swaps reach
// the screen as the view's do.
void mapAndWait(Display* display, Window window)
{
	// Selected before mapping: a MapNotify sent while the mask is unset is not delivered, and the
	// loop below would block for good.
	XSelectInput(display, window, StructureNotifyMask);
	XMapWindow(display, window);
	XEvent event;
	do
		XNextEvent(display, &event);
	while (event.type != MapNotify || event.xmap.window != window);
}

} // namespace

bool withGlxWindow(int width, int height,
                   const std::function<void(Display* display, Window window)>& draw)
{
	Display* display = XOpenDisplay(nullptr);
	if (display == nullptr)
		return false;
	// The first two entries are flags without a value, GLX_DEPTH_SIZE asks for at least 24 bits,
	// and None ends the list.
	int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_DEPTH_SIZE, 24, None};
	XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
	if (visual == nullptr) {
		XCloseDisplay(display);
		return false;
	}
	Window root = RootWindow(display, visual->screen);
	XSetWindowAttributes windowAttributes{};
	// The chosen visual may differ from the root's, and then a colormap or border inherited from
	// the parent would fail with BadMatch; hence both are given.
	windowAttributes.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
	windowAttributes.border_pixel = 0;
	Window window =
	    XCreateWindow(display, root, 40, 40, unsigned(width), unsigned(height), 0, visual->depth,
	                  InputOutput, visual->visual, CWColormap | CWBorderPixel, &windowAttributes);
	GLXContext context = glXCreateContext(display, visual, nullptr, True);
	mapAndWait(display, window);
	glXMakeCurrent(display, window, context);

	draw(display, window);

	// A context that is still current would only be marked for destruction, so it is let go first.
	glXMakeCurrent(display, None, nullptr);
	glXDestroyContext(display, context);
	XDestroyWindow(display, window);
	XFreeColormap(display, windowAttributes.colormap);
	XFree(visual);
	XCloseDisplay(display);
	return true;
}

bool rawGlxRate(int copies, const char* modelPath, int width, int height, bigtime_t warmUp,
                bigtime_t span, Rate* rate, bool handOver)
{
	// The callback runs before withGlxWindow returns, so capturing by reference holds; on false it
	// never ran and *rate is untouched.
	return withGlxWindow(width, height, [&](Display* display, Window window) {
		const GLXContext context = glXGetCurrentContext();
		BareScene scene(copies, modelPath);
		BareScene::SetUp(width, height);
		*rate = measureFrames(warmUp, span, [&] {
			if (handOver)
				glXMakeCurrent(display, window, context);
			scene.DrawFrame();
			glXSwapBuffers(display, window);
			if (handOver)
				glXMakeCurrent(display, None, nullptr);
		});
		// The last hand-over left no context current; the scene is destroyed after this, with the
		// context back as without handOver.
		if (handOver)
			glXMakeCurrent(display, window, context);
	});
}
