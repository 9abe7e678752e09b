// NativeView: the desktop object that stands for a view (a menu bar, an
// OpenGL surface), placed by absolute geometry inside its window's widget
// wherever the kit puts the view's frame. It holds no geometry of its own.
#ifndef _KIT_NATIVE_VIEW_H
#define _KIT_NATIVE_VIEW_H

#include <Rect.h>

class BView;

namespace BPrivate {

class WindowPeer;

class NativeView
{
public:
	virtual ~NativeView();

	// The view was attached: the native object goes into the window's
	// widget. Waits for the GUI thread, so the object is usable on return.
	virtual void Attach(WindowPeer* window) = 0;
	// The view is about to be detached, before its hooks run: whatever waits
	// on the native object (a drawing thread waiting for the window to show
	// again) stops, so a hook may wait for the threads that use it.
	virtual void Detaching();
	// The view was detached, its hooks have run: the native object leaves.
	virtual void Detach() = 0;
	// The view's frame in its window's coordinates. Queued, unless the object
	// must be in place before the view's hooks run.
	virtual void SetFrame(BRect frame) = 0;
	// The window is about to be hidden, on its own thread, which may still
	// wait for the view's other threads: an object whose surface goes with
	// the window (a GL surface on Wayland) stops them using it.
	virtual void WindowHiding();

	// WindowHiding for every native object in the tree of views.
	static void TreeHiding(BView* view);
};

} // namespace BPrivate

#endif
