// NativeView: the desktop object that stands for a view (a menu bar, an
// OpenGL surface), placed by absolute geometry inside its window's widget
// wherever the kit puts the view's frame. It holds no geometry of its own.
#ifndef _KIT_NATIVE_VIEW_H
#define _KIT_NATIVE_VIEW_H

#include <Rect.h>

namespace BPrivate {

class WindowPeer;

class NativeView
{
public:
	virtual ~NativeView();

	// The view was attached: the native object goes into the window's
	// widget. Waits for the GUI thread, so the object is usable on return.
	virtual void Attach(WindowPeer* window) = 0;
	// The view was detached, its hooks have run: the native object leaves.
	virtual void Detach() = 0;
	// The view's frame in its window's coordinates. Queued, unless the object
	// must be in place before the view's hooks run.
	virtual void SetFrame(BRect frame) = 0;
};

} // namespace BPrivate

#endif
