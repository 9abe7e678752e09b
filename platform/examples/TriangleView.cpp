// TriangleView: see TriangleView.h.
#include "TriangleView.h"

// Keeps one drawing thread running while the view is attached to a window: attaching records the
// size and starts the thread, detaching stops it and waits for its end. Resizes reach the thread
// only through the atomic width and height, which each frame reads anew.
TriangleView::TriangleView(BRect frame)
    : BGLView(frame, "triangle", B_FOLLOW_ALL, 0, BGL_RGB | BGL_DOUBLE | BGL_DEPTH), fDrawer(-1),
      fStopping(false), fWidth(0), fHeight(0)
{
}

void TriangleView::AttachedToWindow()
{
	BGLView::AttachedToWindow();
	// The size must be set before the thread starts, or its first frame could get a 0 by 0
	// viewport.
	FrameResized(Bounds().Width(), Bounds().Height());
	fStopping = false;
	fDrawer = spawn_thread(DrawLoop, "triangle drawer", B_DISPLAY_PRIORITY, this);
	resume_thread(fDrawer);
}

// The drawer never waits for the window, so it can be waited for with the
// window locked.
void TriangleView::DetachedFromWindow()
{
	fStopping = true;
	wait_for_thread(fDrawer, nullptr);
	BGLView::DetachedFromWindow();
}

void TriangleView::FrameResized(float width, float height)
{
	BGLView::FrameResized(width, height);
	// Width() is right minus left: edges 0 and 99 give 99 for 100 pixels.
	fWidth = static_cast<int>(width) + 1;
	fHeight = static_cast<int>(height) + 1;
}

status_t TriangleView::DrawLoop(void* data)
{
	TriangleView* view = static_cast<TriangleView*>(data);
	for (float angle = 0; !view->fStopping; angle += 1.5f) {
		view->DrawFrame(angle);
		snooze(10000);
	}
	return B_OK;
}

void TriangleView::DrawFrame(float angle)
{
	LockGL();
	glViewport(0, 0, fWidth, fHeight);
	glClearColor(0.0f, 0.0f, 0.3f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
	glMatrixMode(GL_MODELVIEW);
	glLoadIdentity();
	glRotatef(angle, 0, 0, 1);
	glColor3f(1, 1, 0);
	glBegin(GL_TRIANGLES);
	glVertex2f(0.0f, 0.8f);
	glVertex2f(-0.7f, -0.5f);
	glVertex2f(0.7f, -0.5f);
	glEnd();
	SwapBuffers();
	UnlockGL();
}
