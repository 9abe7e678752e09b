// ScreenPeer: see ScreenPeer.h.
#include "ScreenPeer.h"

#include "GuiThread.h"
#include "WindowPeer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace BPrivate {

void ScreenPeer::Describe(WindowPeer* window, bool* valid, BRect* frame, float* refreshRate)
{
	GuiThread::Call([&] {
		QWidget* widget = window != nullptr ? window->Widget() : nullptr;
		// A null window, or one whose widget is gone, falls back to the primary screen.
		QScreen* screen = widget != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
		*valid = screen != nullptr && QGuiApplication::platformName() != QLatin1String("offscreen");
		// This return leaves only the lambda: frame and refreshRate then keep whatever the caller
		// put in them.
		if (!*valid)
			return;
		// QRect's right is left + width - 1, so a 1920x1080 screen at the origin gives BRect(0, 0,
		// 1919, 1079).
		const QRect geometry = screen->geometry();
		*frame = BRect(geometry.left(), geometry.top(), geometry.right(), geometry.bottom());
		*refreshRate = float(screen->refreshRate());
	});
}

} // namespace BPrivate
