// WindowPeer: see WindowPeer.h. Every lambda queued here runs before the
// destructor's own task on the GUI thread, so none outlives the peer.
#include "WindowPeer.h"

#include "AppPeer.h"
#include "GuiThread.h"
#include "WindowWidget.h"

#include <Message.h>
#include <OS.h>
#include <Window.h>

#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

namespace BPrivate {

namespace {

Qt::WindowFlags FlagsFor(window_type type)
{
	switch (type) {
	case B_MODAL_WINDOW:
		return Qt::Dialog;
	case B_BORDERED_WINDOW:
		return Qt::Window | Qt::FramelessWindowHint;
	default:
		return Qt::Window;
	}
}

// The kit's frames include their edges: a width of 9 covers ten pixels.
QRect PixelRect(BRect frame)
{
	return QRect(int(std::lround(frame.left)), int(std::lround(frame.top)),
	             int(std::lround(frame.Width())) + 1, int(std::lround(frame.Height())) + 1);
}

} // namespace

WindowPeer::WindowPeer(BWindow* window, BRect frame, const char* title, window_type type)
    : fWindow(window), fLatestMoveOnly(false), fWidget(nullptr), fMinimumSize(0, 0),
      fMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), fLimitsLifted(false),
      fFullScreenAsked(false), fMaximizedBefore(false), fMaximizeAfterFullScreen(false)
{
	AppPeer::WindowComing();
	QString text = QString::fromUtf8(title != nullptr ? title : "");
	GuiThread::Call([&] {
		fWidget = new WindowWidget(this, FlagsFor(type));
		if (type == B_MODAL_WINDOW)
			fWidget->setWindowModality(Qt::ApplicationModal);
		fWidget->setWindowTitle(text);
		fWidget->setGeometry(PixelRect(frame));
	});
}

WindowPeer::~WindowPeer()
{
	GuiThread::Call([this] { delete fWidget; });
}

// A window that is shown becomes the active one, as the user would expect of
// a window that just opened.
void WindowPeer::Show()
{
	GuiThread::Post([this] {
		if (fWidget == nullptr)
			return;
		fWidget->show();
		fWidget->activateWindow();
	});
}

void WindowPeer::Hide()
{
	GuiThread::Post([this] {
		if (fWidget != nullptr)
			fWidget->hide();
	});
}

void WindowPeer::SetFrame(BRect frame)
{
	QRect pixels = PixelRect(frame);
	GuiThread::Post([this, pixels] {
		if (fWidget != nullptr && fWidget->geometry() != pixels)
			fWidget->setGeometry(pixels);
	});
}

void WindowPeer::SetTitle(const char* title)
{
	QString text = QString::fromUtf8(title != nullptr ? title : "");
	GuiThread::Post([this, text] {
		if (fWidget != nullptr)
			fWidget->setWindowTitle(text);
	});
}

void WindowPeer::SetSizeLimits(int32 minWidth, int32 maxWidth, int32 minHeight, int32 maxHeight)
{
	QSize minimum(std::clamp(minWidth, 0, QWIDGETSIZE_MAX),
	              std::clamp(minHeight, 0, QWIDGETSIZE_MAX));
	QSize maximum(std::clamp(maxWidth, 0, QWIDGETSIZE_MAX),
	              std::clamp(maxHeight, 0, QWIDGETSIZE_MAX));
	GuiThread::Post([this, minimum, maximum] {
		fMinimumSize = minimum;
		fMaximumSize = maximum.expandedTo(minimum);
		if (fWidget == nullptr || fLimitsLifted)
			return;
		fWidget->setMinimumSize(fMinimumSize);
		fWidget->setMaximumSize(fMaximumSize);
	});
}

// The desktop would hold a full-screen window to the size limits, so they
// are lifted; they come back once the window is back within them (SizeChanged),
// not at once: the window is still as large as the screen then, and would be
// cut down to the limits instead of getting its own size back. A window
// maximized before is maximized again once it has its size back: asked for
// both at once, a window manager (openbox) puts back its state from before
// full screen last, which Qt's showFullScreen left unmaximized.
void WindowPeer::SetFullScreen(bool fullScreen)
{
	GuiThread::Post([this, fullScreen] {
		if (fWidget == nullptr || fWidget->isFullScreen() == fullScreen)
			return;
		fFullScreenAsked = fullScreen;
		if (!fullScreen) {
			fMaximizeAfterFullScreen = fMaximizedBefore;
			fWidget->showNormal();
			return;
		}
		// Back to full screen before the window was maximized again on its
		// way from it, the window is still one to maximize afterwards.
		fMaximizedBefore = fWidget->isMaximized() || std::exchange(fMaximizeAfterFullScreen, false);
		fLimitsLifted = true;
		fWidget->setMinimumSize(0, 0);
		fWidget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
		fWidget->showFullScreen();
	});
}

// Qt's state follows the window manager's, which on a busy desktop may
// still show full screen after the window is back at its own size (openbox
// reports the state it had when Qt reads it, one request behind): the size
// is looked at again once the state says the window left full screen.
void WindowPeer::StateChanged()
{
	if (fWidget != nullptr && fLimitsLifted && !fFullScreenAsked && !fWidget->isFullScreen())
		SizeChanged(fWidget->size());
}

// Nothing on the desktop need hold a window to its size limits (without a
// window manager nothing does), so a size beyond them is sent back, but for
// a window that fills the screen or is on its way back from it. That is told
// here, by the widget's state now: the window's thread, behind, would take a
// passing state of the window manager's (openbox, between the maximized
// state dropped and full screen added, reports neither) for the window's.
QSize WindowPeer::SizeChanged(QSize size)
{
	const QSize within = size.expandedTo(fMinimumSize).boundedTo(fMaximumSize);
	if (fWidget == nullptr || fFullScreenAsked || fWidget->isFullScreen())
		return size;
	if (!fLimitsLifted) {
		if (within != size)
			fWidget->resize(within);
		return within;
	}
	if (within != size)
		return size;
	fLimitsLifted = false;
	fWidget->setMinimumSize(fMinimumSize);
	fWidget->setMaximumSize(fMaximumSize);
	// Maximized only now, within the limits: without them the window would
	// be as wide as the screen.
	if (fMaximizeAfterFullScreen) {
		fMaximizeAfterFullScreen = false;
		fWidget->showMaximized();
	}
	return size;
}

void WindowPeer::Activate(bool active)
{
	GuiThread::Post([this, active] {
		if (fWidget == nullptr || !active)
			return;
		fWidget->raise();
		fWidget->activateWindow();
	});
}

void WindowPeer::SetLatestMoveOnly(bool latestOnly)
{
	fLatestMoveOnly = latestOnly;
}

void WindowPeer::Disconnect()
{
	std::lock_guard lock(fWindowMutex);
	fWindow = nullptr;
}

QWidget* WindowPeer::Widget() const
{
	return fWidget;
}

void WindowPeer::PostToWindow(const BMessage& message)
{
	std::lock_guard lock(fWindowMutex);
	if (fWindow != nullptr)
		fWindow->PostFromDesktop(message, false);
}

void WindowPeer::PostMouse(uint32 what, BPoint where, uint32 buttons, uint32 modifiers,
                           int32 clicks)
{
	BMessage mouse(what);
	mouse.AddPoint("where", where);
	mouse.AddInt32("buttons", static_cast<int32>(buttons));
	mouse.AddInt32("modifiers", static_cast<int32>(modifiers));
	if (what == B_MOUSE_DOWN)
		mouse.AddInt32("clicks", clicks);
	std::lock_guard lock(fWindowMutex);
	if (fWindow != nullptr)
		fWindow->PostFromDesktop(mouse, what == B_MOUSE_MOVED && fLatestMoveOnly);
}

} // namespace BPrivate
