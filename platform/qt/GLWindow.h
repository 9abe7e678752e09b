// GLWindow: the native OpenGL surface of a GL view, a child window inside its
// window's widget. It reports exposure (so the view can show its last frame),
// whether its window is on screen, when the compositor wants the next frame,
// and the pointer (to the window's thread, as its widget does); it never
// draws and never touches the context. It is no window of its own to the
// desktop: it has no title and refuses a close request.
#ifndef _KIT_GL_WINDOW_H
#define _KIT_GL_WINDOW_H

#include <SupportDefs.h>

#include <QWindow>

class QTimer;

namespace BPrivate {

class GLPeer;
class WindowWidget;

class GLWindow : public QWindow
{
public:
	GLWindow(GLPeer* peer, const QSurfaceFormat& format);

	// Once the container holds it: it follows the container's window from
	// now on.
	void SetContainer(QWidget* container);
	// Drops what the desktop would take for a top-level window (a title, the
	// close protocol) and makes the view black until its first frame.
	void BecomeChild();
	// Asks the compositor when the next frame is wanted; the peer's gate
	// hears of it by FrameDue, within a quarter of a second at the latest
	// (when late, the window's surface is committed too, to wake the
	// compositor).
	void AskForFrame();

protected:
	bool event(QEvent* event) override;
	bool eventFilter(QObject* watched, QEvent* event) override;
	void exposeEvent(QExposeEvent* event) override;
	void mousePressEvent(QMouseEvent* event) override;
	void mouseReleaseEvent(QMouseEvent* event) override;
	void mouseDoubleClickEvent(QMouseEvent* event) override;
	void mouseMoveEvent(QMouseEvent* event) override;
	void keyPressEvent(QKeyEvent* event) override;

private:
	WindowWidget* Owner() const;
	void Forward(QMouseEvent* event);
	void ReportOnScreen();
	void NoteDeviceSize();
	void PostAboutView(uint32 what);

	GLPeer* fPeer;
	QWidget* fContainer; // the widget that holds this window in the window's widget
	QWindow* fTop;       // the native window of the container's window
	QTimer* fLateFrame;  // makes the next frame due when Qt never says so
};

} // namespace BPrivate

#endif
