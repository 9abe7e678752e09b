// TriangleView: an OpenGL view with a drawing thread of its own that turns a
// yellow triangle about the view's centre. The thread takes only the GL lock,
// never the window's.
#ifndef TRIANGLE_VIEW_H
#define TRIANGLE_VIEW_H

#include <GLView.h>
#include <OS.h>

#include <atomic>

class TriangleView : public BGLView
{
public:
	explicit TriangleView(BRect frame);

	void AttachedToWindow() override;
	void DetachedFromWindow() override;
	void FrameResized(float width, float height) override;

private:
	static status_t DrawLoop(void* view);
	void DrawFrame(float angle);

	thread_id fDrawer;
	std::atomic<bool> fStopping;
	// The view's size in pixels, from the window's thread to the drawer.
	std::atomic<int> fWidth;
	std::atomic<int> fHeight;
};

#endif
