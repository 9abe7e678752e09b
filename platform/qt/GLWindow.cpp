// GLWindow: see GLWindow.h.
#include "GLWindow.h"

#include "GLPeer.h"
#include "WindowPeer.h"
#include "WindowWidget.h"

#include <Message.h>

#include <QMouseEvent>

namespace BPrivate {

GLWindow::GLWindow(GLPeer* peer, const QSurfaceFormat& format) : fPeer(peer), fContainer(nullptr)
{
	setSurfaceType(QWindow::OpenGLSurface);
	setFormat(format);
}

void GLWindow::SetContainer(QWidget* container)
{
	fContainer = container;
}

void GLWindow::exposeEvent(QExposeEvent*)
{
	fPeer->SurfaceExposed(isExposed());
	WindowWidget* owner = Owner();
	if (!isExposed() || owner == nullptr)
		return;
	BMessage exposed(kMsgViewExposed);
	exposed.AddPointer("be:view", fPeer->View());
	owner->Peer()->PostToWindow(exposed);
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
