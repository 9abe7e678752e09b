// GLView.h: a view that draws with OpenGL (the compatibility profile, with
// the fixed-function pipeline). It has one context, which any thread may use
// between LockGL and UnlockGL: LockGL makes the context current on the calling
// thread; the lock is recursive. Lock order and its checks: docs/threads.md.
#ifndef _GL_VIEW_H
#define _GL_VIEW_H

#include <DirectWindow.h>
#include <View.h>

#include <GL/gl.h>

#include <string>
#include <vector>

enum : uint32 {
	BGL_RGB = 0,
	BGL_INDEX = 1,
	BGL_SINGLE = 0,
	BGL_DOUBLE = 2,
	BGL_DIRECT = 0,
	BGL_INDIRECT = 4,
	BGL_ACCUM = 8,
	BGL_ALPHA = 16,
	BGL_DEPTH = 32,
	BGL_OVERLAY = 64,
	BGL_UNDERLAY = 128,
	BGL_STENCIL = 512,
};

namespace BPrivate {
class GLViewPeer;
}

class BGLView : public BView
{
public:
	BGLView(BRect frame, const char* name, uint32 resizingMode, uint32 mode, uint32 options);
	virtual ~BGLView();

	void LockGL();
	void UnlockGL();
	// Presents the back buffer (swap interval 1 where the driver honours it).
	// While direct mode is off nothing is presented.
	void SwapBuffers();
	void SwapBuffers(bool vSync);
	void EnableDirectMode(bool enabled);
	void DirectConnected(direct_buffer_info* info);

	// The device's pixels. OpenGL counts the view's surface in the screen's
	// own pixels, of which a scaled screen has more than the view's bounds,
	// which stay in logical pixels like every coordinate the view is given
	// (mouse points, frames, size limits). What a program tells OpenGL in
	// pixels (the viewport, a pixel to read, a line's width) it works out from
	// these: the bounds in device pixels, from (0, 0), and the device pixels
	// to a logical one each way (1 on an unscaled screen). When they change
	// with the frame unchanged (the window went to a screen of another
	// scale), the view's FrameResized is called all the same. Any thread; they
	// never wait for the GL lock.
	BRect DeviceBounds();
	float DeviceScale();
	// The device pixel under a point of the view, counted from the bounds'
	// left top: on a scaled screen a logical pixel covers several, and a
	// point between two of them lies in one.
	BPoint DevicePixelAt(BPoint where);

	// The kit's own, for benchmarks and scripts.
	// While a log is set, every frame SwapBuffers puts on the screen adds
	// the system_time at which its swap returned. The log is the GL lock's:
	// read it, and set or clear it, holding LockGL. Null stops the logging;
	// without a log a swap costs nothing more.
	void SetSwapLog(std::vector<bigtime_t>* log);
	// Writes the frame the view shows now (the last one presented) to path
	// as a PNG, to a new file then renamed onto path, so a failed write
	// leaves what was there whole. B_ERROR with the reason when there is no
	// frame yet or the file cannot be written. Not on the GUI thread; takes
	// the GL lock.
	status_t SaveFrame(const char* path, std::string* reason);
	// Whether SaveFrame could write to path, asked before there is a frame:
	// B_ERROR with the reason when what is there is no regular file or its
	// folder is missing or cannot be written in. Any thread.
	static status_t CanSaveFrameTo(const char* path, std::string* reason);
	// What the view draws with: the OpenGL vendor, renderer and version, as
	// the context said when it was made, and the swap interval its surface
	// asked of the driver. Empty strings before the view was first attached
	// or without a context. Any thread; it never waits for the GL lock.
	void GetRendererInfo(std::string* vendor, std::string* renderer, std::string* version,
	                     int32* swapInterval);
	// Asks the driver for a swap interval for the view's surface (0: no
	// vertical sync; 1, the default: a frame a refresh), where the display
	// lets the program choose; not where a compositor paces the frames
	// (Wayland), nor without a display, where frames wait for nothing.
	// Takes the GL lock.
	void SetSwapInterval(int32 interval);
	// The swap interval the driver reports for the view's surface (-1 where
	// it does not say; 0 without a display), and whether a compositor decides
	// when a frame goes. What the driver reports need not be what the display
	// holds: a virtual X server shows every frame at once. Any thread; it
	// never waits for the GL lock.
	void GetSwapInfo(int32* interval, bool* compositorPaced);

	void AttachedToWindow() override;
	void DetachedFromWindow() override;
	void FrameResized(float newWidth, float newHeight) override;
	// Shows the last presented frame again: a view that is uncovered or
	// re-exposed keeps its picture even when nothing redraws.
	void Draw(BRect updateRect) override;
	void MessageReceived(BMessage* message) override;

private:
	BPrivate::GLViewPeer* fPeer;
	uint32 fOptions;
};

#endif
