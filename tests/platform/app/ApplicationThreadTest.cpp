// The application's thread: an application hook may wait for a window while
// that window's thread waits for the GUI thread, and a window may hold the
// application's lock while it waits for the GUI thread; each finishes. A kit
// call that waits for the GUI thread, made in an application hook, never lets
// the application dispatch its next message before the hook has returned.
#include "DesktopTest.h"
#include "Watchdog.h"

#include <Application.h>
#include <KitTesting.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <PopUpMenu.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <atomic>

namespace {

constexpr uint32 kOpenPopup = Code("popu");
constexpr uint32 kHoldApplication = Code("hold");
constexpr uint32 kTouchWindow = Code("touc");
constexpr uint32 kNothing = Code("noth");
constexpr uint32 kFirst = Code("frst");
constexpr uint32 kSecond = Code("scnd");

// What the application's hook does to the window on kTouchWindow.
enum class Touch { kNothing, kLock, kLockAndQuit };

class TouchingApp : public BApplication
{
public:
	explicit TouchingApp(Touch touch)
	    : BApplication("application/x-vnd.Whorlex-KitTest"), fTouch(touch)
	{
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != kTouchWindow) {
			BApplication::MessageReceived(message);
			return;
		}
		if (fTouch != Touch::kNothing) {
			window.load()->Lock();
			if (fTouch == Touch::kLock)
				window.load()->Unlock();
			else
				window.load()->Quit();
		}
		touched = true;
	}

	std::atomic<BWindow*> window{nullptr};
	std::atomic<bool> touched{false};

private:
	Touch fTouch;
};

// On kOpenPopup it tells the application, then waits in a popup menu; on
// kHoldApplication it locks the application, tells it, and makes a window
// (which waits for the GUI thread) before it lets go.
class WaitingWindow : public BWindow
{
public:
	WaitingWindow() : BWindow(BRect(5, 25, 200, 200), "Waiting", B_TITLED_WINDOW, 0) {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kOpenPopup) {
			be_app->PostMessage(kTouchWindow);
			BPopUpMenu menu("Object", false, false);
			menu.AddItem(new BMenuItem("White", nullptr));
			menu.Go(BPoint(60, 80));
		} else if (message->what == kHoldApplication) {
			be_app->Lock();
			be_app->PostMessage(kTouchWindow);
			// The application's thread now waits for its lock.
			snooze(100000);
			BWindow* other = new BWindow(BRect(0, 0, 50, 50), "Other", B_TITLED_WINDOW, 0);
			be_app->Unlock();
			other->Quit();
			madeWindow = true;
		} else {
			BWindow::MessageReceived(message);
		}
	}

	std::atomic<bool> madeWindow{false};
};

struct WaitCase
{
	const char* name;
	Touch touch;
	uint32 windowStep;
};

void PrintTo(const WaitCase& test, std::ostream* out)
{
	*out << test.name;
}

class ApplicationWaits : public testing::TestWithParam<WaitCase>
{
};

TEST_P(ApplicationWaits, WhileAWindowWaitsForTheGuiThreadAndFinishes)
{
	const WaitCase& test = GetParam();
	TouchingApp* app = nullptr;
	RunWithApplication([&] { return app = new TouchingApp(test.touch); },
	                   [&] {
		                   Watchdog watchdog(test.name);
		                   auto* window = new WaitingWindow;
		                   app->window = window;
		                   window->Show();
		                   window->PostMessage(test.windowStep);
		                   if (test.windowStep == kOpenPopup) {
			                   ASSERT_TRUE(WaitFor([] { return BPrivate::native_popup_open(); }));
			                   Xdo("key Escape");
		                   } else {
			                   ASSERT_TRUE(WaitFor([&] { return window->madeWindow.load(); }));
		                   }
		                   ASSERT_TRUE(WaitFor([&] { return app->touched.load(); }));
	                   });
}

INSTANTIATE_TEST_SUITE_P(
    ApplicationThread, ApplicationWaits,
    testing::Values(WaitCase{"hook locks a window that waits in a popup", Touch::kLock, kOpenPopup},
                    WaitCase{"hook locks and quits a window that waits in a popup",
                             Touch::kLockAndQuit, kOpenPopup},
                    WaitCase{"window holds the application's lock while it makes a window",
                             Touch::kNothing, kHoldApplication}));

// On kFirst it posts kSecond to itself, then runs the case's kit call, which
// waits for the GUI thread; it records whether kSecond came in between.
class OrderingApp : public BApplication
{
public:
	explicit OrderingApp(void (*kitCall)())
	    : BApplication("application/x-vnd.Whorlex-KitTest"), fKitCall(kitCall)
	{
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kFirst) {
			PostMessage(kSecond);
			fInFirst = true;
			fKitCall();
			fInFirst = false;
		} else if (message->what == kSecond) {
			secondDuringFirst = fInFirst;
			secondSeen = true;
		} else {
			BApplication::MessageReceived(message);
		}
	}

	std::atomic<bool> secondSeen{false};
	std::atomic<bool> secondDuringFirst{false};

private:
	void (*fKitCall)();
	bool fInFirst = false; // only on the application's thread
};

void MakeAWindow()
{
	BWindow* window = new BWindow(BRect(5, 25, 100, 100), "Made", B_TITLED_WINDOW, 0);
	window->Quit();
}

void SizeAMenuBar()
{
	BWindow* window = new BWindow(BRect(5, 25, 100, 100), "Menus", B_TITLED_WINDOW, 0);
	BMenuBar* bar = new BMenuBar(BRect(0, 0, 95, 14), "menu bar");
	bar->AddItem(new BMenuItem("File", nullptr));
	window->AddChild(bar);
	bar->ResizeToPreferred();
	window->Quit();
}

struct OrderCase
{
	const char* name;
	void (*kitCall)();
};

void PrintTo(const OrderCase& test, std::ostream* out)
{
	*out << test.name;
}

class ApplicationDispatch : public testing::TestWithParam<OrderCase>
{
};

TEST_P(ApplicationDispatch, NeverStartsAMessageInsideAHookThatWaitsForTheGuiThread)
{
	OrderingApp* app = nullptr;
	RunWithApplication([&] { return app = new OrderingApp(GetParam().kitCall); },
	                   [&] {
		                   Watchdog watchdog(GetParam().name);
		                   be_app->PostMessage(kFirst);
		                   ASSERT_TRUE(WaitFor([&] { return app->secondSeen.load(); }));
		                   EXPECT_FALSE(app->secondDuringFirst)
		                       << "the next message was dispatched while a hook still ran";
	                   });
}

INSTANTIATE_TEST_SUITE_P(ApplicationThread, ApplicationDispatch,
                         testing::Values(OrderCase{"makes a window", MakeAWindow},
                                         OrderCase{"sizes a menu bar", SizeAMenuBar}));

} // namespace
