// WindowWidget: the top-level widget of a window. It turns what the desktop
// does to it (close box, move, resize, exposure, pointer) into messages for
// the window's thread, through its peer. It never decides anything itself: a
// close is only a request.
#ifndef _KIT_WINDOW_WIDGET_H
#define _KIT_WINDOW_WIDGET_H

#include "SingleInstance.h"

#include <SupportDefs.h>

#include <QWidget>

#include <string>

class QKeyEvent;
class QMouseEvent;

namespace BPrivate {

class WindowPeer;

class WindowWidget : public QWidget
{
public:
	WindowWidget(WindowPeer* peer, Qt::WindowFlags flags);

	WindowPeer* Peer() const { return fPeer; }
	// A later launch of the program brings its shown windows back: restored
	// if minimized, raised and activated. A launcher's activation token, when
	// there is one, lets the window take the focus on Wayland. Leaving when
	// windows were shown and none is left on screen: the program is quitting.
	static SingleInstance::Answer BringAllBack(const std::string& activationToken);
	// Also for the native children (OpenGL views), whose events arrive on
	// their own windows: the position is in this widget's coordinates.
	void ForwardMouse(QMouseEvent* event, QPointF position);
	// A context-menu key (the Menu key, Shift+F10) becomes a middle click at
	// the pointer, when the pointer is over the window's views: true when the
	// key was taken so.
	bool ClickForContextKey(const QKeyEvent* event);

protected:
	void showEvent(QShowEvent* event) override;
	void changeEvent(QEvent* event) override;
	void closeEvent(QCloseEvent* event) override;
	void moveEvent(QMoveEvent* event) override;
	void resizeEvent(QResizeEvent* event) override;
	void mousePressEvent(QMouseEvent* event) override;
	void mouseReleaseEvent(QMouseEvent* event) override;
	void mouseDoubleClickEvent(QMouseEvent* event) override;
	void mouseMoveEvent(QMouseEvent* event) override;
	bool eventFilter(QObject* watched, QEvent* event) override;

private:
	void PostDirect(uint32 state);

	// Whether any window was ever shown. GUI thread only.
	static bool sShownOnce;

	WindowPeer* fPeer;
	bool fConnected; // the window's thread was told its area is visible
};

} // namespace BPrivate

#endif
