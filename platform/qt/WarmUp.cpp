// WarmUp: see WarmUp.h.
#include "WarmUp.h"

#include "AppPeer.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <GL/glx.h>
#include <X11/Xlib.h>

namespace BPrivate {

WarmUp::WarmUp() : fOnX11(QGuiApplication::platformName() == QLatin1String("xcb"))
{
}

WarmUp::~WarmUp()
{
	if (fFonts.joinable())
		fFonts.join();
	if (fDriver.joinable())
		fDriver.join();
}

void WarmUp::Begin()
{
	std::call_once(fBegun, [this] {
		fFonts = std::thread(LoadFonts);
		if (fOnX11)
			fDriver = std::thread(LoadDriver);
	});
}

void WarmUp::LoadFonts()
{
	QFontDatabase::families();
}

// Asking for a frame buffer configuration loads the driver for the screen.
// The driver stays loaded once this connection closes, for the one Qt opens.
void WarmUp::LoadDriver()
{
	Display* display = XOpenDisplay(nullptr);
	if (display == nullptr)
		return;
	const int attributes[] = {GLX_DOUBLEBUFFER, True, GLX_DEPTH_SIZE, 24, None};
	int count = 0;
	GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
	if (configs != nullptr)
		XFree(configs);
	AppPeer::KeepDriversLoaded();
	XCloseDisplay(display);
}

} // namespace BPrivate
