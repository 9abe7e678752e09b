// Quitting: B_QUIT_REQUESTED to the application asks each window on its own
// thread and Run returns once none is left, also while a window thread waits
// in a popup menu or for the GL lock; a window that refuses keeps the
// application running.
#include "DesktopTest.h"
#include "ProbeView.h"
#include "ProbeWindow.h"
#include "RecordingApp.h"

#include <KitTesting.h>
#include <MenuItem.h>
#include <Message.h>
#include <PopUpMenu.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr uint32 kOpenPopup = Code("popu");
constexpr uint32 kTakeGLLock = Code("lkgl");
constexpr uint32 kPing = Code("ping");

// On kOpenPopup waits in a popup menu; on kTakeGLLock waits for its view's
// GL lock. It records what it got.
class BusyWindow : public ProbeWindow
{
public:
	BusyWindow(WindowLog* log, std::atomic<int>* popupAnswers, std::atomic<int>* glLocks)
	    : ProbeWindow(BRect(5, 25, 300, 315), log, "Busy"), fPopupAnswers(popupAnswers),
	      fGLLocks(glLocks)
	{
		view = new ProbeView(Bounds());
		Lock();
		AddChild(view);
		Unlock();
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kOpenPopup) {
			BPopUpMenu* menu = new BPopUpMenu("Object", false, false);
			menu->AddItem(new BMenuItem("White", nullptr));
			BMenuItem* chosen = menu->Go(BPoint(60, 80), false, false, false);
			delete menu;
			*fPopupAnswers += chosen == nullptr ? 1 : 100;
		} else if (message->what == kTakeGLLock) {
			view->LockGL();
			view->UnlockGL();
			(*fGLLocks)++;
		} else {
			ProbeWindow::MessageReceived(message);
		}
	}

	ProbeView* view;

private:
	std::atomic<int>* fPopupAnswers;
	std::atomic<int>* fGLLocks;
};

TEST(QuitTest, AsksTheWindowOnItsThreadAndRunReturns)
{
	WindowLog log;
	thread_id windowThread = -1;
	thread_id mainThread = find_thread(nullptr);
	RecordingApp* app = nullptr;
	RunWithApplication([&] { return app = new RecordingApp; },
	                   [&] {
		                   ProbeWindow* window = new ProbeWindow(BRect(5, 25, 300, 315), &log);
		                   window->Show();
		                   windowThread = window->Thread();
		                   be_app->PostMessage(B_QUIT_REQUESTED);
		                   EXPECT_TRUE(WaitFor([] { return ApplicationRunReturned(); }));
		                   EXPECT_EQ(app->quitAnswers.Values(), std::vector<bool>{true});
	                   });
	EXPECT_EQ(log.quitRequests, 1);
	EXPECT_EQ(log.quitRequestThread, windowThread);
	EXPECT_NE(log.quitRequestThread, mainThread);
}

TEST(QuitTest, AWindowNeverShownStillAnswers)
{
	WindowLog log;
	RunWithApplication([&] {
		// Its maker lets go of it, as Show would have.
		(new ProbeWindow(BRect(5, 25, 300, 315), &log))->Unlock();
		be_app->PostMessage(B_QUIT_REQUESTED);
		EXPECT_TRUE(WaitFor([] { return ApplicationRunReturned(); }));
	});
	EXPECT_EQ(log.quitRequests, 1);
}

TEST(QuitTest, EndsWhileTheWindowThreadWaitsInAPopup)
{
	for (bool popupShown : {true, false}) {
		WindowLog log;
		std::atomic<int> popupAnswers{0}, glLocks{0};
		RunWithApplication([&] {
			BusyWindow* window = new BusyWindow(&log, &popupAnswers, &glLocks);
			window->Show();
			window->PostMessage(kOpenPopup);
			if (popupShown) {
				ASSERT_TRUE(WaitFor([] { return BPrivate::native_popup_open(); }));
			}
			be_app->PostMessage(B_QUIT_REQUESTED);
			EXPECT_TRUE(WaitFor([] { return ApplicationRunReturned(); })) << popupShown;
		});
		EXPECT_EQ(popupAnswers, 1) << "Go answered null; popup shown first: " << popupShown;
		EXPECT_EQ(log.quitRequests, 1) << popupShown;
	}
}

TEST(QuitTest, EndsWhileTheWindowThreadWaitsForTheGLLock)
{
	WindowLog log;
	std::atomic<int> popupAnswers{0}, glLocks{0};
	RecordingApp* app = nullptr;
	RunWithApplication([&] { return app = new RecordingApp; },
	                   [&] {
		                   BusyWindow* window = new BusyWindow(&log, &popupAnswers, &glLocks);
		                   window->Show();
		                   std::atomic<bool> holding{false};
		                   // A render thread that keeps the GL lock until the application has
		                   // heard the quit request: the GUI thread must get there meanwhile.
		                   std::thread render([&] {
			                   window->view->LockGL();
			                   holding = true;
			                   WaitFor([&] { return app->quitRequests > 0; }, 30);
			                   window->view->UnlockGL();
		                   });
		                   ASSERT_TRUE(WaitFor([&] { return holding.load(); }));
		                   window->PostMessage(kTakeGLLock);
		                   be_app->PostMessage(B_QUIT_REQUESTED);
		                   render.join();
		                   EXPECT_TRUE(WaitFor([] { return ApplicationRunReturned(); }));
	                   });
	EXPECT_EQ(glLocks, 1) << "the window thread got the lock before it quit";
	EXPECT_EQ(log.quitRequests, 1);
}

TEST(QuitTest, AWindowThatRefusesKeepsTheApplicationRunning)
{
	WindowLog log;
	RecordingApp* app = nullptr;
	RunWithApplication([&] { return app = new RecordingApp; },
	                   [&] {
		                   log.allowQuit = false;
		                   ProbeWindow* window = new ProbeWindow(BRect(5, 25, 300, 315), &log);
		                   window->Show();
		                   be_app->PostMessage(B_QUIT_REQUESTED);
		                   ASSERT_TRUE(
		                       WaitFor([&] { return app->quitAnswers.Values().size() == 1; }));
		                   EXPECT_EQ(log.quitRequests, 1);
		                   EXPECT_FALSE(app->quitAnswers.Values()[0])
		                       << "the application agreed to quit before the window refused";
		                   // The window goes on its own now; the quit was called off, so the
		                   // application stays and still handles messages.
		                   window->Lock();
		                   window->Quit();
		                   be_app->PostMessage(kPing);
		                   ASSERT_TRUE(WaitFor([&] {
			                   for (const AppMessage& message : app->received.Values()) {
				                   if (message.what == kPing)
					                   return true;
			                   }
			                   return false;
		                   }));
		                   EXPECT_FALSE(ApplicationRunReturned());
	                   });
}

} // namespace
