// GLWindow: the native OpenGL surface of a GL view, a child window inside its
// window's widget. It reports exposure (so the view can show its last frame)
// and the pointer (to the window's thread, as its widget does); it never
// draws and never touches the context.
#ifndef _KIT_GL_WINDOW_H
#define _KIT_GL_WINDOW_H

#include <QWindow>

namespace BPrivate {

class GLPeer;
class WindowWidget;

class GLWindow : public QWindow
{
public:
	GLWindow(GLPeer* peer, const QSurfaceFormat& format);

	void SetContainer(QWidget* container);

protected:
	void exposeEvent(QExposeEvent* event) override;
	void mousePressEvent(QMouseEvent* event) override;
	void mouseReleaseEvent(QMouseEvent* event) override;
	void mouseDoubleClickEvent(QMouseEvent* event) override;
	void mouseMoveEvent(QMouseEvent* event) override;

private:
	WindowWidget* Owner() const;
	void Forward(QMouseEvent* event);

	GLPeer* fPeer;
	QWidget* fContainer; // the widget that holds this window in the window's widget
};

} // namespace BPrivate

#endif
