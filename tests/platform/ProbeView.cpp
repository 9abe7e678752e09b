// ProbeView: see ProbeView.h.
#include "ProbeView.h"

#include <Message.h>
#include <Window.h>

// The hooks run on the window's thread and leave what they saw in recorders, counters and flags
// that a test thread reads. Painting and picking take the window's lock before the GL lock and
// release them in reverse order. Both go through DrawHalves, so a pick reads the same picture that
// a paint presents.
ProbeView::ProbeView(BRect frame, uint32 resizingMode)
    : BGLView(frame, "probe", resizingMode, 0, BGL_RGB | BGL_DOUBLE | BGL_DEPTH)
{
}

void ProbeView::AttachedToWindow()
{
	BGLView::AttachedToWindow();
	LockGL();
	glClearColor(1, 0, 0, 1);
	GLfloat clear[4] = {};
	// Reads the red back from the context: without a current one the array stays zero and the
	// check for 1 fails.
	glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
	contextInAttached = glGetString(GL_VERSION) != nullptr && clear[0] == 1 && clear[1] == 0;
	UnlockGL();
}

void ProbeView::DetachedFromWindow()
{
	if (onDetached)
		onDetached();
	BGLView::DetachedFromWindow();
}

void ProbeView::RecordMouse(uint32 what, BPoint where, uint32 transit)
{
	BMessage* current = Window()->CurrentMessage();
	bool matches =
	    current != nullptr && current->what == what && current->FindPoint("where") == where;
	// Buttons are -1 when the window has no current message.
	mouse.Add(MouseCall{what, where, current != nullptr ? current->FindInt32("buttons") : -1,
	                    transit, modifiers(), matches, find_thread(nullptr) == Window()->Thread(),
	                    Window()->IsLocked()});
}

void ProbeView::MouseDown(BPoint where)
{
	RecordMouse(B_MOUSE_DOWN, where, 0);
	if (grabPointer)
		SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS | B_NO_POINTER_HISTORY);
}

void ProbeView::MouseMoved(BPoint where, uint32 transit, const BMessage*)
{
	RecordMouse(B_MOUSE_MOVED, where, transit);
}

void ProbeView::MouseUp(BPoint where)
{
	RecordMouse(B_MOUSE_UP, where, 0);
}

void ProbeView::FrameResized(float width, float height)
{
	BGLView::FrameResized(width, height);
	resizes.Add(Size{width, height});
}

void ProbeView::Draw(BRect updateRect)
{
	draws++;
	BGLView::Draw(updateRect);
}

void ProbeView::Paint(Rgb color)
{
	PaintHalves(color, color);
}

void ProbeView::PaintHalves(Rgb left, Rgb right)
{
	Window()->Lock();
	LockGL();
	DrawHalves(left, right);
	SwapBuffers();
	UnlockGL();
	Window()->Unlock();
}

Rgb ProbeView::PickHalves(Rgb left, Rgb right, BPoint where)
{
	Window()->Lock();
	LockGL();
	DrawHalves(left, right);
	GLubyte pixel[3] = {};
	// The halves were not swapped to the front, so they are read from the back buffer.
	glReadBuffer(GL_BACK);
	// GL counts rows from the bottom, the view from the top: with a bottom of 270, y 10 reads row
	// 260.
	glReadPixels(GLint(where.x), GLint(Bounds().bottom - where.y), 1, 1, GL_RGB, GL_UNSIGNED_BYTE,
	             pixel);
	UnlockGL();
	Window()->Unlock();
	return Rgb{pixel[0], pixel[1], pixel[2]};
}

// With the window's lock and the GL lock held.
void ProbeView::DrawHalves(Rgb left, Rgb right)
{
	BRect bounds = Bounds();
	// A BRect's width is one less than its pixels: 0 to 295 gives a viewport 296 wide.
	glViewport(0, 0, int(bounds.Width()) + 1, int(bounds.Height()) + 1);
	glClearColor(0, 0, 0, 1);
	glClear(GL_COLOR_BUFFER_BIT);
	// With both matrices at identity, x from -1 to 0 is the left half. Pushing and popping keeps
	// the caller's matrices, though the mode ends as GL_MODELVIEW.
	glMatrixMode(GL_PROJECTION);
	glPushMatrix();
	glLoadIdentity();
	glMatrixMode(GL_MODELVIEW);
	glPushMatrix();
	glLoadIdentity();
	glColor3ub(left.red, left.green, left.blue);
	glRectf(-1, -1, 0, 1);
	glColor3ub(right.red, right.green, right.blue);
	glRectf(0, -1, 1, 1);
	glPopMatrix();
	glMatrixMode(GL_PROJECTION);
	glPopMatrix();
	glMatrixMode(GL_MODELVIEW);
}
