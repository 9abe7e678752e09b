// CountingView: see CountingView.h.
#include "CountingView.h"

#include <Window.h>

#include "GLObject.h"

CountingView::CountingView(BRect frame)
    : ObjectView(frame, "bench view", B_FOLLOW_ALL, BGL_RGB | BGL_DEPTH | BGL_DOUBLE)
{
}

void CountingView::DrawFrame(bool noPause)
{
	// The start is noted before drawing and the count raised after it, so a frame still being
	// drawn is not in frames yet.
	lastFrameStart = system_time();
	ObjectView::DrawFrame(noPause);
	frames++;
}

BWindow* showInWindow(BView* view, float width, float height)
{
	// BRect includes both edges, so 296 x 290 gives 297 x 291 pixels.
	BWindow* window =
	    new BWindow(BRect(40, 40, 40 + width, 40 + height), "Whorlex bench", B_TITLED_WINDOW, 0);
	view->ResizeTo(width, height);
	window->Lock();
	window->AddChild(view);
	window->Unlock();
	window->Show();
	return window;
}

bool renderThreadSleeps(ObjectView* view)
{
	// A semaphore's count goes below zero while threads wait on it: -1 means one sleeper, 0 or
	// more means none.
	int32 count = 0;
	get_sem_count(view->redrawSem, &count);
	return count < 0;
}

void stopSpinning(ObjectView* view)
{
	view->objectListLock.Lock();
	for (int32 i = 0; i < view->objectList.CountItems(); i++) {
		GLObject* object = static_cast<GLObject*>(view->objectList.ItemAt(i));
		object->spinX = 0;
		object->spinY = 0;
	}
	view->objectListLock.Unlock();
}
