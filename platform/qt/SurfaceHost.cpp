// SurfaceHost: see SurfaceHost.h.
#include "SurfaceHost.h"

#include "GLWindow.h"
#include "GuiThread.h"

#include <QWidget>

#include <ThreadRules.h>

namespace BPrivate {

namespace {
constexpr const char* kGuiOnly =
    "a GL view's surface is made, placed and destroyed by the GUI thread";
}

SurfaceHost::SurfaceHost()
    : fContainer(nullptr), fSurface(nullptr), fFrame{0, 0, 0, 0}, fDeviceWidth(0), fDeviceHeight(0),
      fScale(1)
{
}

GLWindow* SurfaceHost::Make(GLPeer* peer, QWidget* parent, const QSurfaceFormat& format)
{
	THREAD_RULE(GuiThread::IsCurrent(), kGuiOnly);
	const QRect frame(fFrame[0], fFrame[1], fFrame[2], fFrame[3]);
	GLWindow* surface = new GLWindow(peer, format);
	surface->resize(frame.size());
	surface->create();
	fContainer = QWidget::createWindowContainer(surface, parent);
	fContainer->setGeometry(frame);
	surface->SetContainer(fContainer);
	fContainer->show();
	surface->BecomeChild();
	// Set before NoteDeviceSize, which takes the ratio from fSurface and would assume 1.0 while it
	// is null.
	fSurface = surface;
	NoteDeviceSize();
	return surface;
}

// The container owns the native window.
void SurfaceHost::Destroy()
{
	THREAD_RULE(GuiThread::IsCurrent(), kGuiOnly);
	// Deleting the container deletes the surface too, so both pointers are cleared together. The
	// device size and scale keep their last values.
	delete fContainer;
	fContainer = nullptr;
	fSurface = nullptr;
}

bool SurfaceHost::Place(const QRect& frame)
{
	THREAD_RULE(GuiThread::IsCurrent(), kGuiOnly);
	// Compared before getRect overwrites the old frame; a move alone does not count as a resize.
	const bool resized = frame.size() != QSize(fFrame[2], fFrame[3]);
	frame.getRect(&fFrame[0], &fFrame[1], &fFrame[2], &fFrame[3]);
	// With no container yet the frame is only stored, and Make reads it from fFrame.
	if (fContainer != nullptr)
		fContainer->setGeometry(frame);
	const bool deviceResized = NoteDeviceSize();
	return resized || deviceResized;
}

// Qt sizes a native window in device pixels as its logical size times the
// ratio, rounded.
bool SurfaceHost::NoteDeviceSize()
{
	const qreal ratio = fSurface != nullptr ? fSurface->devicePixelRatio() : 1.0;
	fScale = float(ratio);
	// At a ratio of 1.5, a frame of 101x50 gives 152x75, since QSize rounds each side to the
	// nearest integer.
	const QSize device = QSize(fFrame[2], fFrame[3]) * ratio;
	// The two exchanges stay separate statements: joined by || directly, a changed width would
	// skip storing the height.
	const bool widthChanged = fDeviceWidth.exchange(device.width()) != device.width();
	const bool heightChanged = fDeviceHeight.exchange(device.height()) != device.height();
	return widthChanged || heightChanged;
}

} // namespace BPrivate
