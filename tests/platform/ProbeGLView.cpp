// ProbeGLView: see ProbeGLView.h.
#include "ProbeGLView.h"

#include <Message.h>
#include <Window.h>

ProbeGLView::ProbeGLView(BRect frame, uint32 resizingMode)
    : BGLView(frame, "probe", resizingMode, 0, BGL_RGB | BGL_DOUBLE | BGL_DEPTH)
{
}

void ProbeGLView::AttachedToWindow()
{
	BGLView::AttachedToWindow();
	LockGL();
	// The initial clear colour in OpenGL is black, so reading back a red of 1 shows that a context
	// took the value. Without one, clear stays zero and the flag false.
	glClearColor(1, 0, 0, 1);
	GLfloat clear[4] = {};
	glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
	contextInAttached = glGetString(GL_VERSION) != nullptr && clear[0] == 1 && clear[1] == 0;
	UnlockGL();
}

void ProbeGLView::DetachedFromWindow()
{
	if (onDetached)
		onDetached();
	BGLView::DetachedFromWindow();
}

void ProbeGLView::RecordMouse(uint32 what, BPoint where, uint32 transit)
{
	BMessage* current = Window()->CurrentMessage();
	// The null test comes first, so a hook run without a current message records no match, and -1
	// for the buttons.
	bool matches =
	    current != nullptr && current->what == what && current->FindPoint("where") == where;
	mouse.Add(MouseCall{what, where, current != nullptr ? current->FindInt32("buttons") : -1,
	                    transit, modifiers(), matches, find_thread(nullptr) == Window()->Thread(),
	                    Window()->IsLocked()});
}

void ProbeGLView::MouseDown(BPoint where)
{
	RecordMouse(B_MOUSE_DOWN, where, 0);
	if (grabPointer)
		SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS | B_NO_POINTER_HISTORY);
}

void ProbeGLView::MouseMoved(BPoint where, uint32 transit, const BMessage*)
{
	RecordMouse(B_MOUSE_MOVED, where, transit);
}

void ProbeGLView::MouseUp(BPoint where)
{
	RecordMouse(B_MOUSE_UP, where, 0);
}

void ProbeGLView::FrameResized(float width, float height)
{
	BGLView::FrameResized(width, height);
	// Added after the base class's hook, so a test that sees the entry knows the base has handled
	// that size.
	resizes.Add(Size{width, height});
}

void ProbeGLView::Draw(BRect updateRect)
{
	draws++;
	BGLView::Draw(updateRect);
}

void ProbeGLView::Paint(Rgb color)
{
	PaintHalves(color, color);
}

void ProbeGLView::PaintHalves(Rgb left, Rgb right)
{
	PaintWith([&] { DrawHalves(left, right); });
}

void ProbeGLView::PaintColumns(Rgb even, Rgb odd)
{
	PaintWith([&] { DrawColumns(even, odd); });
}

void ProbeGLView::PaintWith(const std::function<void()>& draw)
{
	// The window's lock first, then the GL lock. The window's thread can take the GL lock in a
	// hook while its window is locked, so the reverse order here could deadlock with it.
	Window()->Lock();
	LockGL();
	draw();
	SwapBuffers();
	UnlockGL();
	Window()->Unlock();
}

Rgb ProbeGLView::PickColumns(Rgb even, Rgb odd, BPoint where)
{
	Window()->Lock();
	LockGL();
	DrawColumns(even, odd);
	const BPoint pixel = DevicePixelAt(where);
	GLubyte colour[3] = {};
	// Without a swap the columns stay in the back buffer. OpenGL counts rows from the bottom: with
	// a bottom of 290, a point at y 10 is read from row 280.
	glReadBuffer(GL_BACK);
	glReadPixels(GLint(pixel.x), GLint(DeviceBounds().bottom - pixel.y), 1, 1, GL_RGB,
	             GL_UNSIGNED_BYTE, colour);
	UnlockGL();
	Window()->Unlock();
	return Rgb{colour[0], colour[1], colour[2]};
}

// With the window's lock and the GL lock held: a viewport over the whole
// surface, black, and the identity on both matrices, to be popped by
// EndPixels.
void ProbeGLView::BeginPixels()
{
	const BRect pixels = DeviceBounds();
	// A BRect includes both edges: 0 to 295 has a Width of 295 but covers 296 pixels.
	glViewport(0, 0, int(pixels.Width()) + 1, int(pixels.Height()) + 1);
	glClearColor(0, 0, 0, 1);
	glClear(GL_COLOR_BUFFER_BIT);
	glMatrixMode(GL_PROJECTION);
	glPushMatrix();
	glLoadIdentity();
	glMatrixMode(GL_MODELVIEW);
	glPushMatrix();
	glLoadIdentity();
}

void ProbeGLView::EndPixels()
{
	// BeginPixels leaves the modelview matrix selected, so that stack is popped first. The mode
	// ends as modelview, whatever it was before.
	glPopMatrix();
	glMatrixMode(GL_PROJECTION);
	glPopMatrix();
	glMatrixMode(GL_MODELVIEW);
}

// Column by column of device pixels, from the left.
void ProbeGLView::DrawColumns(Rgb even, Rgb odd)
{
	BeginPixels();
	const float columns = DeviceBounds().Width() + 1;
	for (int column = 0; column < int(columns); column++) {
		const Rgb& colour = column % 2 == 0 ? even : odd;
		glColor3ub(colour.red, colour.green, colour.blue);
		// Dividing by a float keeps the fraction. With 4 columns, column 1 spans -0.5 to 0, and
		// its right edge is the left edge of column 2, so no gap opens.
		glRectf(2 * column / columns - 1, -1, 2 * (column + 1) / columns - 1, 1);
	}
	EndPixels();
}

// With the window's lock and the GL lock held.
void ProbeGLView::DrawHalves(Rgb left, Rgb right)
{
	BeginPixels();
	glColor3ub(left.red, left.green, left.blue);
	glRectf(-1, -1, 0, 1);
	glColor3ub(right.red, right.green, right.blue);
	glRectf(0, -1, 1, 1);
	EndPixels();
}
