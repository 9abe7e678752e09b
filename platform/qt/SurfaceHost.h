// SurfaceHost: the GUI thread's side of a GL view's surface: the native
// window the context draws on (GLWindow), the container widget that holds it
// in its window's widget, and the view's frame there. Only the GUI thread
// makes, places and destroys it (GLPeer hands it those calls); the surface's
// size in device pixels, which it notes, is read by any thread.
#ifndef _KIT_SURFACE_HOST_H
#define _KIT_SURFACE_HOST_H

#include <SupportDefs.h>

#include <atomic>

class QRect;
class QSurfaceFormat;
class QWidget;

namespace BPrivate {

class GLPeer;
class GLWindow;

class SurfaceHost
{
public:
	SurfaceHost();

	// GUI thread, for all but the device size. Make creates the native window
	// at once, so a context can be made current on it before the window is
	// ever shown, and shows it in parent at the frame last placed.
	GLWindow* Make(GLPeer* peer, QWidget* parent, const QSurfaceFormat& format);
	void Destroy();
	// Both tell whether the surface's size changed, in logical pixels or in
	// device pixels (a screen of another scale).
	bool Place(const QRect& frame);
	bool NoteDeviceSize();
	// Null while there is none.
	GLWindow* Surface() const { return fSurface; }

	// Any thread: the surface in device pixels, and device pixels to a
	// logical one.
	int32 DeviceWidth() const { return fDeviceWidth; }
	int32 DeviceHeight() const { return fDeviceHeight; }
	float Scale() const { return fScale; }

private:
	QWidget* fContainer;
	GLWindow* fSurface;
	int32 fFrame[4]; // left, top, width, height in logical pixels
	std::atomic<int32> fDeviceWidth;
	std::atomic<int32> fDeviceHeight;
	std::atomic<float> fScale;
};

} // namespace BPrivate

#endif
