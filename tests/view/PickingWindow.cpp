// PickingWindow: see PickingWindow.h.
#include "PickingWindow.h"

#include <AppDefs.h>
#include <Handler.h>
#include <Message.h>
#include <OS.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// Runs functions on the window thread: a handler of the window's looper, so
// each function runs as a message there, with the window locked.
class PickingWindow::Runner : public BHandler
{
public:
	static constexpr uint32 kRun = 0x7275666E; // "rufn"

	Runner() : BHandler("picking runner"), fDone(create_sem(0, "picking runner done")) {}
	~Runner() override { delete_sem(fDone); }

	void run(BWindow* window, const std::function<void()>& function)
	{
		fFunction = &function;
		BMessage message(kRun);
		window->PostMessage(&message, this);
		// The function may still run later, on a stack that is gone by then:
		// the program cannot go on. The deadline only catches a hang: a
		// function of 1,500 picks took over 10 s on a loaded two-core machine.
		if (acquire_sem_etc(fDone, 1, B_RELATIVE_TIMEOUT, 300'000'000) != B_OK) {
			std::fprintf(stderr, "the window thread did not run a test's function\n");
			std::abort();
		}
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != kRun)
			return;
		(*fFunction)();
		release_sem(fDone);
	}

private:
	const std::function<void()>* fFunction = nullptr;
	sem_id fDone;
};

PickingWindow::PickingWindow(float width, float height, const TestWindow::Prepare& prepare,
                             ProbeView::Mode mode)
    : window(width, height, prepare, mode), view(window.view), fRunner(std::make_unique<Runner>()),
      fButtons(0)
{
	window.window->Lock();
	window.window->AddHandler(fRunner.get());
	window.window->Unlock();
}

PickingWindow::~PickingWindow()
{
	window.window->Lock();
	window.window->RemoveHandler(fRunner.get());
	window.window->Unlock();
}

void PickingWindow::onWindowThread(const std::function<void()>& function)
{
	fRunner->run(window.window, function);
}

int32 PickingWindow::pick(BPoint where)
{
	int32 code = -1;
	onWindowThread([&] { code = view->ObjectAtPoint(where); });
	return code;
}

void PickingWindow::post(uint32 what, BPoint where, uint32 buttons)
{
	BMessage message(what);
	message.AddPoint("where", where);
	message.AddInt32("buttons", int32(buttons));
	message.AddInt32("modifiers", 0);
	window.window->PostMessage(&message, view);
}

void PickingWindow::press(BPoint where, uint32 buttons)
{
	pressWithoutWaiting(where, buttons);
	ASSERT_TRUE(window.sync());
}

void PickingWindow::pressWithoutWaiting(BPoint where, uint32 buttons)
{
	fButtons = buttons;
	post(B_MOUSE_DOWN, where, buttons);
}

void PickingWindow::drag(BPoint where)
{
	post(B_MOUSE_MOVED, where, fButtons);
	ASSERT_TRUE(window.sync());
}

void PickingWindow::dragThrough(const std::vector<BPoint>& points)
{
	for (const BPoint& where : points)
		post(B_MOUSE_MOVED, where, fButtons);
	ASSERT_TRUE(window.sync());
}

void PickingWindow::release(BPoint where)
{
	fButtons = 0;
	post(B_MOUSE_UP, where, 0);
	ASSERT_TRUE(window.sync());
}

BPoint PickingWindow::onScreen(BPoint where)
{
	onWindowThread([&] { view->ConvertToScreen(&where); });
	return where;
}
