// SwapControl: see SwapControl.h. The extension's call is looked up, not
// linked: a driver without it leaves the interval as it is.
#include "SwapControl.h"

#include <GL/glx.h>
#include <GL/glxext.h>

#include <sstream>
#include <string>

namespace BPrivate {

namespace {

bool HasExtension(Display* display, const char* name)
{
	const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
	// A null list reads as an empty one, so the answer is false.
	std::istringstream list(extensions != nullptr ? extensions : "");
	for (std::string word; list >> word;) {
		// Whole words are compared, because a substring search would also match a longer name such
		// as GLX_EXT_swap_control_tear.
		if (word == name)
			return true;
	}
	return false;
}

} // namespace

bool SwapControl::Ask(int32 interval)
{
	Display* display = glXGetCurrentDisplay();
	const GLXDrawable drawable = glXGetCurrentDrawable();
	if (display == nullptr || drawable == 0 || !HasExtension(display, "GLX_EXT_swap_control"))
		return false;
	auto swapInterval = reinterpret_cast<PFNGLXSWAPINTERVALEXTPROC>(
	    glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT")));
	// A non-null pointer alone proves no support, as glXGetProcAddress may return one for a
	// function the driver lacks; hence the extension check first.
	if (swapInterval == nullptr)
		return false;
	// The call returns no result, so true means only that the interval was asked for; Reported
	// reads back what was taken.
	swapInterval(display, drawable, interval);
	return true;
}

int32 SwapControl::Reported()
{
	Display* display = glXGetCurrentDisplay();
	const GLXDrawable drawable = glXGetCurrentDrawable();
	if (display == nullptr || drawable == 0 || !HasExtension(display, "GLX_EXT_swap_control"))
		return -1;
	unsigned int interval = 0;
	glXQueryDrawable(display, drawable, GLX_SWAP_INTERVAL_EXT, &interval);
	return int32(interval);
}

} // namespace BPrivate
