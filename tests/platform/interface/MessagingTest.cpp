// A window's looper on the desktop: messages for the window and its views
// arrive in the order posted, on the window's thread, locked, with
// CurrentMessage set; posts made before Show wait for the thread. A messenger
// to a window or one of its views reaches them while the window lives, and is
// refused once the window has been closed.
#include "DesktopTest.h"
#include "Recorder.h"

#include <Message.h>
#include <Messenger.h>
#include <View.h>
#include <Window.h>

#include <gtest/gtest.h>

namespace {

struct Delivery
{
	int32 seq;
	bool toView;
	bool currentMatches;
	bool onWindowThread;
	bool locked;
};

void Record(Recorder<Delivery>* log, BLooper* looper, BMessage* message, bool toView)
{
	log->Add(Delivery{message->FindInt32("seq"), toView, looper->CurrentMessage() == message,
	                  find_thread(nullptr) == looper->Thread(), looper->IsLocked()});
}

class OrderView : public BView
{
public:
	explicit OrderView(Recorder<Delivery>* log)
	    : BView(BRect(0, 0, 10, 10), "order", B_FOLLOW_NONE, 0), fLog(log)
	{
	}
	void MessageReceived(BMessage* message) override { Record(fLog, Looper(), message, true); }

private:
	Recorder<Delivery>* fLog;
};

class OrderWindow : public BWindow
{
public:
	explicit OrderWindow(Recorder<Delivery>* log)
	    : BWindow(BRect(5, 25, 100, 100), "Order", B_TITLED_WINDOW, 0), fLog(log)
	{
	}
	void MessageReceived(BMessage* message) override { Record(fLog, this, message, false); }

private:
	Recorder<Delivery>* fLog;
};

TEST(WindowMessagingTest, DeliversInPostingOrderOnTheWindowThread)
{
	constexpr int32 kMessages = 300;
	Recorder<Delivery> log;
	RunWithApplication([&] {
		OrderWindow* window = new OrderWindow(&log);
		OrderView* view = new OrderView(&log);
		window->Lock();
		window->AddChild(view);
		window->Unlock();
		EXPECT_EQ(view->Looper(), window) << "an attached view's looper is its window";
		for (int32 seq = 0; seq < kMessages; seq++) {
			if (seq == kMessages / 2)
				window->Show();
			BMessage message(Code("tord"));
			message.AddInt32("seq", seq);
			EXPECT_EQ(window->PostMessage(&message, seq % 3 == 0 ? view : nullptr), B_OK);
		}
		ASSERT_TRUE(WaitFor([&] { return log.Count() == size_t(kMessages); }));
		std::vector<Delivery> deliveries = log.Values();
		for (int32 seq = 0; seq < kMessages; seq++) {
			const Delivery& delivery = deliveries[seq];
			EXPECT_EQ(delivery.seq, seq);
			EXPECT_EQ(delivery.toView, seq % 3 == 0) << seq;
			EXPECT_TRUE(delivery.currentMatches) << seq;
			EXPECT_TRUE(delivery.onWindowThread) << seq;
			EXPECT_TRUE(delivery.locked) << seq;
		}
	});
}

// As a thread of the program's own keeps a messenger to its window while the
// person closes the window.
TEST(WindowMessagingTest, MessengerKeptPastTheWindowsLifeIsRefused)
{
	Recorder<Delivery> log;
	RunWithApplication([&] {
		OrderWindow* window = new OrderWindow(&log);
		OrderView* view = new OrderView(&log);
		window->AddChild(view);
		const BMessenger toWindow(nullptr, window);
		const BMessenger toView(view);
		window->Show();
		const BMessenger* messengers[] = {&toWindow, &toView};
		for (size_t sent = 0; sent < 2; sent++) {
			ASSERT_EQ(messengers[sent]->SendMessage(Code("tmsg")), B_OK);
			ASSERT_TRUE(WaitFor([&] { return log.Count() == sent + 1; }));
			EXPECT_EQ(log.Values()[sent].toView, messengers[sent] == &toView);
			EXPECT_TRUE(log.Values()[sent].onWindowThread);
		}

		// What the close box sends.
		ASSERT_EQ(toWindow.SendMessage(B_QUIT_REQUESTED), B_OK);
		ASSERT_TRUE(WaitFor([&] { return !toWindow.IsValid(); }));
		for (const BMessenger& messenger : {toWindow, toView}) {
			EXPECT_FALSE(messenger.IsValid());
			EXPECT_FALSE(messenger.LockTarget());
			EXPECT_EQ(messenger.SendMessage(Code("tmsg")), B_BAD_PORT_ID);
			BLooper* looper = nullptr;
			EXPECT_EQ(messenger.Target(&looper), nullptr);
			EXPECT_EQ(looper, nullptr);
		}
		EXPECT_EQ(log.Count(), 2u);
	});
}

} // namespace
