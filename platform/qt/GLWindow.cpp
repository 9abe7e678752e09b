// GLWindow: see GLWindow.h.
#include "GLWindow.h"

#include "GLPeer.h"
#include "WindowPeer.h"
#include "WindowWidget.h"

#include <Message.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlatformSurfaceEvent>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstring>

namespace BPrivate {

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
	xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
	    connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
	xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
	std::free(reply);
	return atom;
}

} // namespace

GLWindow::GLWindow(GLPeer* peer, const QSurfaceFormat& format)
    : fPeer(peer), fContainer(nullptr), fTop(nullptr), fLateFrame(new QTimer(this))
{
	setSurfaceType(QWindow::OpenGLSurface);
	setFormat(format);
	fLateFrame->setSingleShot(true);
	fLateFrame->setInterval(250);
	connect(fLateFrame, &QTimer::timeout, this, [this] {
		// After the compositor has been idle, weston answers none of this
		// subsurface's frame requests, and repaints for none of its buffers,
		// until the window's own surface commits: a repaint of the container
		// commits it, and frames are paced from then on.
		if (fContainer != nullptr)
			fContainer->update();
		fPeer->Gate()->FrameDue();
	});
	// A window moved onto a screen of another scale: the view learns it
	// here when its own surface is the first to come onto that screen.
	connect(this, &QWindow::screenChanged, this, [this] { NoteDeviceSize(); });
}

// Qt 6.4 on Wayland can leave an update request unanswered for good: when a
// frame callback comes late (a loaded compositor), Qt takes the surface for
// hidden, and the callback exposes it again without delivering the update
// asked for meanwhile, which stays pending, so later requests never reach the
// compositor either, and the view's drawer waited for ever on its first
// frame. The next frame then comes by the timer; the callback that follows
// it delivers the pending update, and frames are paced again.
void GLWindow::AskForFrame()
{
	requestUpdate();
	fLateFrame->start();
}

void GLWindow::SetContainer(QWidget* container)
{
	fContainer = container;
	fTop = container->window()->windowHandle();
	if (fTop != nullptr)
		fTop->installEventFilter(this);
	ReportOnScreen();
}

// Qt gives every native window it makes on X11 the properties of a top-level
// one: a close request sent to them would make Qt destroy this surface under
// the thread drawing to it. On Wayland a subsurface has none of them.
void GLWindow::BecomeChild()
{
	QPalette black = fContainer->palette();
	black.setColor(QPalette::Window, Qt::black);
	fContainer->setPalette(black);
	fContainer->setAutoFillBackground(true);

	auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
	if (x11 == nullptr)
		return;
	xcb_connection_t* connection = x11->connection();
	xcb_window_t id = xcb_window_t(winId());
	for (xcb_atom_t property : {Atom(connection, "WM_PROTOCOLS"), Atom(connection, "_NET_WM_NAME"),
	                            xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_ATOM_WM_ICON_NAME),
	                            xcb_atom_t(XCB_ATOM_WM_CLASS)})
		xcb_delete_property(connection, id, property);
	// The server fills the window with black when it maps it, before any frame.
	uint32_t background = 0;
	xcb_change_window_attributes(connection, id, XCB_CW_BACK_PIXEL, &background);
	xcb_flush(connection);
}

bool GLWindow::event(QEvent* event)
{
	switch (event->type()) {
	case QEvent::UpdateRequest:
		fLateFrame->stop();
		// Qt on Wayland gives the view's surface the scale of a new screen
		// without a word, often after the window has changed screens (its
		// own surface came onto it first), and sizes the next frame's buffer
		// by it: the view must know before drawing that frame.
		NoteDeviceSize();
		fPeer->Gate()->FrameDue();
		return true;
	case QEvent::Close:
		event->ignore();
		return true;
	case QEvent::PlatformSurface:
		if (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
		    QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
			fPeer->Gate()->SurfaceUsable(false);
		return QWindow::event(event);
	default:
		return QWindow::event(event);
	}
}

bool GLWindow::eventFilter(QObject* watched, QEvent* event)
{
	if (watched == fTop &&
	    (event->type() == QEvent::Expose || event->type() == QEvent::WindowStateChange))
		ReportOnScreen();
	return QWindow::eventFilter(watched, event);
}

// The view is on screen while its window is: a Wayland subsurface says it
// is exposed only once it has shown a frame, so its own word would never
// let the first one through.
void GLWindow::ReportOnScreen()
{
	// The window may have come onto a screen of another scale (a Wayland
	// surface learns its output's scale once it is on it).
	NoteDeviceSize();
	bool onScreen =
	    fTop != nullptr && fTop->isExposed() && !(fTop->windowStates() & Qt::WindowMinimized);
	if (onScreen && handle() != nullptr)
		fPeer->Gate()->SurfaceUsable(true);
	fPeer->Gate()->WindowOnScreen(onScreen);
}

// An exposure also comes with a new screen, whose scale may differ.
void GLWindow::exposeEvent(QExposeEvent*)
{
	NoteDeviceSize();
	if (isExposed())
		PostAboutView(kMsgViewExposed);
}

// The view draws in device pixels: a new scale is a new size to it.
void GLWindow::NoteDeviceSize()
{
	if (fPeer->NoteDeviceSize())
		PostAboutView(kMsgViewRescaled);
}

void GLWindow::PostAboutView(uint32 what)
{
	WindowWidget* owner = Owner();
	if (owner == nullptr)
		return;
	BMessage message(what);
	message.AddPointer("be:view", fPeer->View());
	owner->Peer()->PostToWindow(message);
}

void GLWindow::mousePressEvent(QMouseEvent* event)
{
	Forward(event);
}

void GLWindow::mouseReleaseEvent(QMouseEvent* event)
{
	Forward(event);
}

void GLWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
	Forward(event);
}

void GLWindow::mouseMoveEvent(QMouseEvent* event)
{
	Forward(event);
}

// Keys reach the surface when it holds the focus (a click into it may give it
// the focus); those its window acts on are handed to it.
void GLWindow::keyPressEvent(QKeyEvent* event)
{
	WindowWidget* owner = Owner();
	if (owner == nullptr || !owner->ClickForContextKey(event))
		QWindow::keyPressEvent(event);
}

WindowWidget* GLWindow::Owner() const
{
	return fContainer != nullptr ? dynamic_cast<WindowWidget*>(fContainer->window()) : nullptr;
}

// The surface reports positions in its own coordinates, also outside it while
// a button is held; the window's thread wants them in the window's.
void GLWindow::Forward(QMouseEvent* event)
{
	if (WindowWidget* owner = Owner())
		owner->ForwardMouse(event, fContainer->mapTo(owner, event->position()));
}

} // namespace BPrivate
