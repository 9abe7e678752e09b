// WindowPeer: a window's side on the desktop. It owns the top-level widget
// (made and destroyed on the GUI thread) and carries what the desktop reports
// to the window's thread as messages. Calls from the window's side are queued
// for the GUI thread and never wait for it, but for making and destroying the
// widget. It never calls into the window: it only posts.
#ifndef _KIT_WINDOW_PEER_H
#define _KIT_WINDOW_PEER_H

#include "KitMessages.h"

#include <InterfaceDefs.h>
#include <Rect.h>

#include <QSize>

#include <atomic>
#include <mutex>

class BMessage;
class BWindow;
class QWidget;

namespace BPrivate {

class WindowWidget;

// Set by the application on the B_QUIT_REQUESTED it sends to its windows, so
// one that refuses can tell it.
constexpr char kQuittingApplication[] = "be:quitting application";

class WindowPeer
{
public:
	// Waits for the GUI thread to make the widget.
	WindowPeer(BWindow* window, BRect frame, const char* title, window_type type);
	// Waits for the GUI thread to destroy the widget, after everything queued
	// for it.
	~WindowPeer();

	// Any thread; queued.
	void Show();
	void Hide();
	void SetFrame(BRect frame);
	void SetTitle(const char* title);
	// In pixels, as the desktop counts them.
	void SetSizeLimits(int32 minWidth, int32 maxWidth, int32 minHeight, int32 maxHeight);
	void Activate(bool active);
	// Full screen lifts the size limits on the desktop; back to normal, the
	// window gets its place, its size and its limits back.
	void SetFullScreen(bool fullScreen);
	// With latestOnly, a pointer move replaces one that is still queued.
	void SetLatestMoveOnly(bool latestOnly);
	// From the window's destructor: nothing reaches the window afterwards.
	void Disconnect();

	// GUI thread.
	QWidget* Widget() const;
	void PostToWindow(const BMessage& message);
	void PostMouse(uint32 what, BPoint where, uint32 buttons, uint32 modifiers, int32 clicks);
	// The widget changed to SIZE: the size the window's thread is told, that
	// to which the window is being held.
	QSize SizeChanged(QSize size);
	// The widget's window state changed.
	void StateChanged();

private:
	// Guards fWindow. The GUI thread holds it only to post, the window's
	// destructor only to disconnect; the window's lock may be held around it,
	// never taken inside it. The window's queue mutex is taken inside it.
	std::mutex fWindowMutex;
	BWindow* fWindow;
	std::atomic<bool> fLatestMoveOnly;
	WindowWidget* fWidget; // made, used and destroyed on the GUI thread only
	// The size limits asked for, and whether they are lifted for full
	// screen; whether full screen was asked for last; whether the window was
	// maximized before full screen, and is to be maximized again once out of
	// it: GUI thread only.
	QSize fMinimumSize;
	QSize fMaximumSize;
	bool fLimitsLifted;
	bool fFullScreenAsked;
	bool fMaximizedBefore;
	bool fMaximizeAfterFullScreen;
};

} // namespace BPrivate

#endif
