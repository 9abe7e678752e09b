// TestWindow: a real window of the kit holding one ProbeView, shown on the
// test display, with the ways a test waits for the window thread and the
// render thread. The view is prepared before it is attached, so its render
// thread starts with the scene the test wants. Destroying it quits the window,
// which detaches and deletes the view.
#ifndef WHORLEX_TESTS_TESTWINDOW_H
#define WHORLEX_TESTS_TESTWINDOW_H

#include "ProbeView.h"

#include <Window.h>

#include <functional>
#include <string>

class GLObject;

class TestWindow
{
public:
	using Prepare = std::function<void(ProbeView&)>;

	// The content area, and so the view, is width by height (right - left,
	// bottom - top).
	TestWindow(float width, float height, const Prepare& prepare = {},
	           ProbeView::Mode mode = ProbeView::Mode::kDrawing);
	~TestWindow();
	TestWindow(const TestWindow&) = delete;
	TestWindow& operator=(const TestWindow&) = delete;

	// Posts the message to the view and waits until the window thread has
	// handled it.
	bool deliver(const BMessage& message);
	// Waits until the window thread has handled everything posted so far.
	bool sync();
	// Waits until the render thread sleeps in its wait for a wake-up.
	bool waitUntilIdle();
	// Asks for one frame the way the window side does.
	void requestFrame();
	// Resizes the window, and with it the view, from the calling thread.
	void resize(float width, float height);

	BWindow* window;
	ProbeView* view;
};

// The system's id of the render thread ("Kessik"), or -1 when there is none.
int renderThreadTask();
// The time the task has run on a processor, in nanoseconds.
long long cpuTimeOf(int task);

// Stops every spin of the view's objects.
void stopSpinning(ProbeView& view);
GLObject* objectAt(ProbeView& view, int32 index);

#endif
