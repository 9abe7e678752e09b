// PickingWindow: a view of the program in a window of the kit on the test
// display, and the ways a test acts on it as the window thread would: code
// run there with the window locked, and mouse messages posted to the view as
// the desktop sends them. It never touches the view from any other thread
// but through the view's own shared fields.
#ifndef WHORLEX_TESTS_PICKINGWINDOW_H
#define WHORLEX_TESTS_PICKINGWINDOW_H

#include "TestWindow.h"

#include <Point.h>

#include <functional>
#include <memory>
#include <vector>

class PickingWindow
{
public:
	PickingWindow(float width, float height, const TestWindow::Prepare& prepare = {},
	              ProbeView::Mode mode = ProbeView::Mode::kDrawing);
	~PickingWindow();
	PickingWindow(const PickingWindow&) = delete;
	PickingWindow& operator=(const PickingWindow&) = delete;

	// Runs the function on the window thread, with the window locked, and
	// returns once it has run.
	void onWindowThread(const std::function<void()>& function);
	// ObjectAtPoint, on the window thread.
	int32 pick(BPoint where);

	// Each posts one mouse message to the view, in view coordinates, and waits
	// until the window thread has handled it. drag moves with the buttons of
	// the last press held; release lets them all go.
	void press(BPoint where, uint32 buttons);
	void drag(BPoint where);
	// Posts one move after another, as a quick hand does, and waits once.
	void dragThrough(const std::vector<BPoint>& points);
	void release(BPoint where);
	// Posts a press and returns at once: an object menu keeps the window
	// thread until it closes.
	void pressWithoutWaiting(BPoint where, uint32 buttons);

	// The view point on the screen, as the desktop has it.
	BPoint onScreen(BPoint where);

	TestWindow window;
	ProbeView* view;

private:
	class Runner;
	void post(uint32 what, BPoint where, uint32 buttons);

	std::unique_ptr<Runner> fRunner;
	uint32 fButtons;
};

#endif
