// WindowWidget: see WindowWidget.h.
#include "WindowWidget.h"

#include "AppPeer.h"
#include "InputFilter.h"
#include "WindowPeer.h"

#include <AppDefs.h>
#include <DirectWindow.h>
#include <Message.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

namespace BPrivate {

WindowWidget::WindowWidget(WindowPeer* peer, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), fPeer(peer), fConnected(false)
{
	setMouseTracking(true);
	// The native window exists from now on, so native children can be put
	// into it and the exposure of the window can be watched.
	winId();
	windowHandle()->installEventFilter(this);
}

// Qt's Wayland shell hands the token in XDG_ACTIVATION_TOKEN to the
// compositor with the next activation, and then forgets it; on X11 the window
// manager is asked to activate the window, as a pager would.
bool WindowWidget::sShownOnce = false;

SingleInstance::Answer WindowWidget::BringAllBack(const std::string& activationToken)
{
	if (!activationToken.empty())
		qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(activationToken));
	bool broughtBack = false;
	for (QWidget* widget : QApplication::topLevelWidgets()) {
		auto* window = dynamic_cast<WindowWidget*>(widget);
		if (window == nullptr || !window->isVisible())
			continue;
		window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
		window->raise();
		window->activateWindow();
		broughtBack = true;
	}
	if (broughtBack)
		return SingleInstance::Answer::Raised;
	// A program still starting shows its first window in a moment.
	return sShownOnce ? SingleInstance::Answer::Leaving : SingleInstance::Answer::NotShownYet;
}

void WindowWidget::showEvent(QShowEvent*)
{
	sShownOnce = true;
}

// The window's thread hears whether the window is full screen, whether F11,
// the program or the desktop itself asked for it.
void WindowWidget::changeEvent(QEvent* event)
{
	if (event->type() == QEvent::WindowStateChange) {
		BMessage state(kMsgFullScreenChanged);
		state.AddBool("full screen", isFullScreen());
		fPeer->PostToWindow(state);
		fPeer->StateChanged();
	}
	QWidget::changeEvent(event);
}

// The window's thread may sit in a popup menu's Go, where it would not see
// the request until the menu went away: the close box dismisses the menu.
void WindowWidget::closeEvent(QCloseEvent* event)
{
	event->ignore();
	AppPeer::DismissPopups();
	fPeer->PostToWindow(BMessage(B_QUIT_REQUESTED));
}

void WindowWidget::moveEvent(QMoveEvent*)
{
	BMessage moved(kMsgWindowMoved);
	moved.AddPoint("where", BPoint(geometry().x(), geometry().y()));
	fPeer->PostToWindow(moved);
	if (fConnected)
		PostDirect(B_DIRECT_MODIFY | B_BUFFER_MOVED);
}

void WindowWidget::resizeEvent(QResizeEvent*)
{
	const QSize held = fPeer->SizeChanged(size());
	BMessage resized(B_WINDOW_RESIZED);
	resized.AddFloat("width", held.width() - 1);
	resized.AddFloat("height", held.height() - 1);
	fPeer->PostToWindow(resized);
	if (fConnected)
		PostDirect(B_DIRECT_MODIFY | B_BUFFER_RESIZED);
}

void WindowWidget::mousePressEvent(QMouseEvent* event)
{
	ForwardMouse(event, event->position());
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event)
{
	ForwardMouse(event, event->position());
}

void WindowWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
	ForwardMouse(event, event->position());
}

void WindowWidget::mouseMoveEvent(QMouseEvent* event)
{
	ForwardMouse(event, event->position());
}

void WindowWidget::ForwardMouse(QMouseEvent* event, QPointF position)
{
	uint32 what;
	int32 clicks = 1;
	switch (event->type()) {
	case QEvent::MouseButtonDblClick:
		clicks = 2;
		[[fallthrough]];
	case QEvent::MouseButtonPress:
		what = B_MOUSE_DOWN;
		break;
	case QEvent::MouseButtonRelease:
		what = B_MOUSE_UP;
		break;
	case QEvent::MouseMove:
		what = B_MOUSE_MOVED;
		break;
	default:
		return;
	}
	fPeer->PostMouse(what, BPoint(position.x(), position.y()),
	                 InputFilter::KitButtons(event->buttons()),
	                 InputFilter::KitModifiers(event->modifiers()), clicks);
}

// A touchpad has no middle button, so the keys the desktop opens context
// menus with give the middle click at the pointer instead: whatever a program
// does on the tertiary button (an object menu) is in reach. Over the menu bar
// or outside the window a middle click would reach no view, and neither does
// the key. The Shift of Shift+F10 belongs to the key, not to the click.
bool WindowWidget::ClickForContextKey(const QKeyEvent* event)
{
	const bool menuKey = event->key() == Qt::Key_Menu;
	const bool shiftF10 = event->key() == Qt::Key_F10 &&
	                      (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
	if (event->type() != QEvent::KeyPress || (!menuKey && !shiftF10))
		return false;
	if (event->isAutoRepeat())
		return true;
	const QPoint pointer = mapFromGlobal(QCursor::pos());
	if (!rect().contains(pointer))
		return true;
	// The views of the window are drawn in it or in native windows of their
	// own, held in containers; any other child is a widget of its own.
	QWidget* child = childAt(pointer);
	if (child != nullptr && !child->inherits("QWindowContainer"))
		return true;
	const uint32 modifiers = InputFilter::KitModifiers(event->modifiers() & ~Qt::ShiftModifier);
	const BPoint where(pointer.x(), pointer.y());
	fPeer->PostMouse(B_MOUSE_DOWN, where, B_TERTIARY_MOUSE_BUTTON, modifiers, 1);
	fPeer->PostMouse(B_MOUSE_UP, where, 0, modifiers, 1);
	return true;
}

bool WindowWidget::eventFilter(QObject* watched, QEvent* event)
{
	if (watched == windowHandle() && event->type() == QEvent::KeyPress &&
	    ClickForContextKey(static_cast<QKeyEvent*>(event)))
		return true;
	if (watched == windowHandle() && event->type() == QEvent::Expose) {
		bool exposed = windowHandle()->isExposed();
		if (exposed && !fConnected)
			PostDirect(B_DIRECT_START);
		else if (exposed)
			PostDirect(B_DIRECT_MODIFY | B_CLIPPING_MODIFIED);
		else if (fConnected)
			PostDirect(B_DIRECT_STOP);
		fConnected = exposed;
	}
	return QWidget::eventFilter(watched, event);
}

void WindowWidget::PostDirect(uint32 state)
{
	BMessage direct(kMsgDirectConnected);
	direct.AddInt32("state", static_cast<int32>(state));
	fPeer->PostToWindow(direct);
}

} // namespace BPrivate
