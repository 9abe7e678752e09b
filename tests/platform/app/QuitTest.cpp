// Quitting: B_QUIT_REQUESTED to the application asks each window on its own
// thread and Run returns once none is left, also while a window thread waits
// in a popup menu or for the GL lock; a window that refuses keeps the
// application running, whatever the others answer after it; a window that
// asks the application itself is not asked.
#include "DesktopTest.h"
#include "ProbeGLView.h"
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
constexpr uint32 kPingBack = Code("pgbk");
constexpr uint32 kAskApplication = Code("askq");

// On kOpenPopup waits in a popup menu; on kTakeGLLock waits for its view's
// GL lock. It records what it got.
class BusyWindow : public ProbeWindow
{
public:
	BusyWindow(WindowLog* log, std::atomic<int>* popupAnswers, std::atomic<int>* glLocks)
	    : ProbeWindow(BRect(5, 25, 300, 315), log, "Busy"), fPopupAnswers(popupAnswers),
	      fGLLocks(glLocks)
	{
		view = new ProbeGLView(Bounds());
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

	ProbeGLView* view;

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

// Answers a quit request as its log says; one made to answer after another
// window waits, in its QuitRequested, until that window has handled a message
// posted behind the request, and so has given its own answer. On
// kAskApplication it asks the application to quit, from its own thread.
// What the window saw, kept by the test, since an agreeing window goes.
struct AnsweringLog : WindowLog
{
	std::atomic<bool> answeredAfter{false};
	std::atomic<int> applicationAnswer{-1};
};

class AnsweringWindow : public ProbeWindow
{
public:
	AnsweringWindow(AnsweringLog* log, AnsweringWindow* answersAfter = nullptr)
	    : ProbeWindow(BRect(5, 25, 300, 315), log, "Answering"), fLog(log), fAfter(answersAfter),
	      fPinged(create_sem(0, "pinged back"))
	{
	}
	~AnsweringWindow() override { delete_sem(fPinged); }

	bool QuitRequested() override
	{
		if (fAfter != nullptr) {
			BMessage ping(kPingBack);
			ping.AddInt32("sem", fPinged);
			fAfter->PostMessage(&ping);
			fLog->answeredAfter =
			    acquire_sem_etc(fPinged, 1, B_RELATIVE_TIMEOUT, 10'000'000) == B_OK;
		}
		return ProbeWindow::QuitRequested();
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kPingBack)
			release_sem(message->FindInt32("sem"));
		else if (message->what == kAskApplication)
			fLog->applicationAnswer = be_app->QuitRequested() ? 1 : 0;
		else
			ProbeWindow::MessageReceived(message);
	}

private:
	AnsweringLog* const fLog;
	AnsweringWindow* const fAfter;
	const sem_id fPinged;
};

struct Answer
{
	bool agrees;
	int after; // the window this one answers after, or -1
};

struct PollCase
{
	const char* label;
	std::vector<Answer> answers;
};

void PrintTo(const PollCase& test, std::ostream* out)
{
	*out << test.label;
}

class QuitPoll : public testing::TestWithParam<PollCase>
{
};

// The application quits only when every window agrees: a refusal stands,
// also when a window that agrees answers after it.
TEST_P(QuitPoll, OneRefusalStandsWhateverComesAfterIt)
{
	const std::vector<Answer>& answers = GetParam().answers;
	std::vector<AnsweringLog> logs(answers.size());
	bool everyoneAgrees = true;
	for (const Answer& answer : answers)
		everyoneAgrees &= answer.agrees;
	RecordingApp* app = nullptr;
	RunWithApplication([&] { return app = new RecordingApp; },
	                   [&] {
		                   std::vector<AnsweringWindow*> windows;
		                   for (size_t i = 0; i < answers.size(); i++) {
			                   logs[i].allowQuit = answers[i].agrees;
			                   AnsweringWindow* after =
			                       answers[i].after >= 0 ? windows[answers[i].after] : nullptr;
			                   windows.push_back(new AnsweringWindow(&logs[i], after));
			                   windows.back()->Show();
		                   }
		                   be_app->PostMessage(B_QUIT_REQUESTED);
		                   ASSERT_TRUE(
		                       WaitFor([&] { return app->quitAnswers.Values().size() == 1; }));
		                   EXPECT_EQ(app->quitAnswers.Values()[0], everyoneAgrees);
		                   for (size_t i = 0; i < answers.size(); i++) {
			                   EXPECT_EQ(logs[i].quitRequests, 1) << "window " << i;
			                   if (answers[i].after >= 0) {
				                   EXPECT_TRUE(logs[i].answeredAfter) << "window " << i;
			                   }
		                   }
		                   if (everyoneAgrees) {
			                   EXPECT_TRUE(WaitFor([] { return ApplicationRunReturned(); }));
			                   return;
		                   }
		                   EXPECT_FALSE(ApplicationRunReturned());
		                   // The ones that refused are still there; they go now.
		                   for (size_t i = 0; i < answers.size(); i++) {
			                   if (!answers[i].agrees && windows[i]->Lock())
				                   windows[i]->Quit();
		                   }
	                   });
}

INSTANTIATE_TEST_SUITE_P(
    QuitTest, QuitPoll,
    testing::Values(PollCase{"two windows, the second agrees after the first refused",
                             {{false, -1}, {true, 0}}},
                    PollCase{"three windows, the third agrees after the second refused",
                             {{true, -1}, {false, -1}, {true, 1}}},
                    PollCase{"three windows, two agree after the first refused",
                             {{false, -1}, {true, 0}, {true, 0}}},
                    PollCase{"three windows that agree", {{true, -1}, {true, -1}, {true, -1}}}));

struct SelfAskCase
{
	const char* label;
	std::vector<bool> othersAgree;
};

void PrintTo(const SelfAskCase& test, std::ostream* out)
{
	*out << test.label;
}

class QuitAskedByAWindow : public testing::TestWithParam<SelfAskCase>
{
};

// A window's own thread asks the application to quit: every other window is
// asked, and the asking one is not, since it could not answer while it waits.
TEST_P(QuitAskedByAWindow, AsksTheOthersAndNeverWaitsForTheAsker)
{
	const std::vector<bool>& othersAgree = GetParam().othersAgree;
	AnsweringLog askerLog;
	std::vector<AnsweringLog> logs(othersAgree.size());
	bool everyoneAgrees = true;
	for (bool agrees : othersAgree)
		everyoneAgrees &= agrees;
	RunWithApplication([&] {
		std::vector<AnsweringWindow*> others;
		for (size_t i = 0; i < othersAgree.size(); i++) {
			logs[i].allowQuit = othersAgree[i];
			others.push_back(new AnsweringWindow(&logs[i]));
			others.back()->Show();
		}
		auto* asker = new AnsweringWindow(&askerLog);
		asker->Show();
		asker->PostMessage(kAskApplication);
		ASSERT_TRUE(WaitFor([&] { return askerLog.applicationAnswer != -1; }))
		    << "the asking window waits for its own answer";
		EXPECT_EQ(askerLog.applicationAnswer, everyoneAgrees ? 1 : 0);
		EXPECT_EQ(askerLog.quitRequests, 0);
		for (size_t i = 0; i < othersAgree.size(); i++)
			EXPECT_EQ(logs[i].quitRequests, 1) << "window " << i;
		for (size_t i = 0; i < othersAgree.size(); i++) {
			if (!othersAgree[i] && others[i]->Lock())
				others[i]->Quit();
		}
		if (asker->Lock())
			asker->Quit();
	});
}

INSTANTIATE_TEST_SUITE_P(QuitTest, QuitAskedByAWindow,
                         testing::Values(SelfAskCase{"two others agree", {true, true}},
                                         SelfAskCase{"one of two others refuses", {true, false}},
                                         SelfAskCase{"no other window", {}}));

} // namespace
