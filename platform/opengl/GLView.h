// GLView.h: a view that draws with OpenGL (the compatibility profile, with
// the fixed-function pipeline). It has one context, which any thread may use
// between LockGL and UnlockGL: LockGL makes the context current on the calling
// thread; the lock is recursive. Lock order and its checks: docs/threads.md.
#ifndef _GL_VIEW_H
#define _GL_VIEW_H

#include <DirectWindow.h>
#include <View.h>

#include <GL/gl.h>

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
class GLPeer;
}

class BGLView : public BView {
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

	void AttachedToWindow() override;
	void DetachedFromWindow() override;
	void FrameResized(float newWidth, float newHeight) override;
	// Shows the last presented frame again: a view that is uncovered or
	// re-exposed keeps its picture even when nothing redraws.
	void Draw(BRect updateRect) override;
	void MessageReceived(BMessage* message) override;

private:
	BPrivate::GLPeer* fPeer;
	uint32 fOptions;
};

#endif
