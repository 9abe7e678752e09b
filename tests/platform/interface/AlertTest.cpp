// BAlert as Be programs call it: Go() from a window's thread waits for the
// button pressed; Go(BInvoker*) from any thread, the GUI thread included,
// returns at once and sends the answer as a message; an application that
// quits takes its alerts with it, and a thread waiting in Go() goes on.
#include "DesktopTest.h"
#include "Recorder.h"

#include <Alert.h>
#include <Application.h>
#include <Invoker.h>
#include <Looper.h>
#include <KitTesting.h>
#include <Message.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32 kAsk = Code("askk");
constexpr uint32 kAnswered = Code("answ");

// What a window heard, kept by the test: the window may be gone.
struct Heard
{
	Recorder<int32> answers; // of Go()
	Recorder<int32> which;   // of the answers sent
};

// On kAsk, shows an alert with the buttons of the message's "button0" to
// "button2" strings and records what Go() answered; records the "which" of
// every kAnswered.
class AskingWindow : public BWindow
{
public:
	explicit AskingWindow(Heard& heard)
	    : BWindow(BRect(5, 25, 300, 315), "Asking", B_TITLED_WINDOW, 0), answers(heard.answers),
	      which(heard.which)
	{
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kAnswered) {
			which.Add(message->FindInt32("which"));
			return;
		}
		if (message->what != kAsk)
			return;
		const char* buttons[3] = {};
		for (int32 i = 0; i < 3; i++)
			message->FindString(("button" + std::to_string(i)).c_str(), &buttons[i]);
		answers.Add((new BAlert("Asking", "Which one?", buttons[0], buttons[1], buttons[2]))->Go());
	}

	Recorder<int32>& answers;
	Recorder<int32>& which;
};

BMessage Ask(const std::vector<const char*>& buttons)
{
	BMessage ask(kAsk);
	for (size_t i = 0; i < buttons.size(); i++)
		ask.AddString(("button" + std::to_string(i)).c_str(), buttons[i]);
	return ask;
}

bool AlertShown()
{
	return !BPrivate::native_alert_texts().empty();
}

struct Press
{
	const char* how;
	std::vector<const char*> buttons;
	int32 pressed; // -1: Return, which presses the last
	int32 answer;
};

TEST(AlertTest, GoWaitsForTheButtonPressed)
{
	const Press presses[] = {
	    {"the only button", {"OK"}, 0, 0},
	    {"the first of two", {"Cancel", "OK"}, 0, 0},
	    {"the middle of three", {"No", "Maybe", "Yes"}, 1, 1},
	    {"Return on three", {"No", "Maybe", "Yes"}, -1, 2},
	};
	Heard heard;
	RunWithApplication([&] {
		AskingWindow* window = new AskingWindow(heard);
		window->Show();
		for (const Press& press : presses) {
			SCOPED_TRACE(press.how);
			BMessage ask = Ask(press.buttons);
			window->PostMessage(&ask);
			ASSERT_TRUE(WaitFor(AlertShown));
			EXPECT_EQ(BPrivate::native_alert_texts(), std::vector<std::string>{"Which one?"});
			// Still waiting: nothing answered yet.
			const size_t before = size_t(&press - presses);
			EXPECT_EQ(heard.answers.Count(), before);
			if (press.pressed < 0)
				Xdo("key --clearmodifiers Return");
			else
				EXPECT_TRUE(BPrivate::native_alert_press(press.pressed));
			ASSERT_TRUE(WaitFor([&] { return heard.answers.Count() == before + 1; }));
			EXPECT_EQ(heard.answers.Values().back(), press.answer);
			EXPECT_FALSE(AlertShown());
		}
	});
}

// As a program does while it builds its window, before Run: the alert waits
// for the window to be on screen and the GUI thread goes on meanwhile.
TEST(AlertTest, GoWithAnInvokerReturnsAtOnceAndSendsTheAnswer)
{
	Heard heard;
	status_t status = B_ERROR;
	RunWithApplication(
	    [&] {
		    auto* application = new BApplication("application/x-vnd.Whorlex-KitTest");
		    auto* window = new AskingWindow(heard);
		    BInvoker invoker(new BMessage(kAnswered), window);
		    status = (new BAlert("Asking", "Go on?", "Stop", "Go on"))->Go(&invoker);
		    window->Show();
		    return application;
	    },
	    [&] {
		    ASSERT_TRUE(WaitFor(AlertShown));
		    EXPECT_EQ(heard.which.Count(), 0u);
		    EXPECT_TRUE(BPrivate::native_alert_press(1));
		    ASSERT_TRUE(WaitFor([&] { return heard.which.Count() == 1; }));
		    EXPECT_EQ(heard.which.Values(), std::vector<int32>{1});
	    });
	EXPECT_EQ(status, B_OK);
}

// Once the application has ended the desktop shows nothing more, and Go()
// says so instead of waiting for an answer that cannot come.
TEST(AlertTest, GoAfterTheApplicationEndedAnswersNoButton)
{
	RunWithApplication([] {});
	EXPECT_EQ((new BAlert("Asking", "Never shown", "OK"))->Go(), -1);
}

TEST(AlertTest, GoRefusesWhatCannotBeAnswered)
{
	Heard heard;
	RunWithApplication(
	    [] {
		    auto* application = new BApplication("application/x-vnd.Whorlex-KitTest");
		    // On the GUI thread Go() would wait for itself.
		    EXPECT_EQ((new BAlert("Asking", "Never shown", "OK"))->Go(), -1);
		    BInvoker aimless(new BMessage(kAnswered), nullptr);
		    EXPECT_EQ((new BAlert("Asking", "Never shown", "OK"))->Go(&aimless), B_BAD_VALUE);
		    return application;
	    },
	    [&] {
		    BWindow* window = new AskingWindow(heard);
		    window->Show();
		    // Anything shown would be up by the time this round trip is over.
		    window->Lock();
		    window->Unlock();
		    EXPECT_FALSE(WaitFor(AlertShown, 1));
	    });
}

// The window's thread waits in Go() when the application quits: the alert
// goes, Go() answers -1, and the window can answer the quit request.
TEST(AlertTest, QuittingClosesTheAlertAndGoAnswersNoButton)
{
	Heard heard;
	RunWithApplication([&] {
		AskingWindow* window = new AskingWindow(heard);
		window->Show();
		BMessage ask = Ask({"OK"});
		window->PostMessage(&ask);
		ASSERT_TRUE(WaitFor(AlertShown));
	});
	EXPECT_TRUE(ApplicationRunReturned());
	EXPECT_EQ(heard.answers.Values(), std::vector<int32>{-1});
}

// The application quits with an alert of Go(BInvoker*) open: the alert goes
// without a button, and its target, a looper that outlives the application,
// is sent nothing for it.
TEST(AlertTest, QuittingWithAnAnswerOwedSendsNothing)
{
	constexpr uint32 kLast = Code("last");
	class Listener : public BLooper
	{
	public:
		explicit Listener(Recorder<uint32>& heard) : BLooper("listener"), fHeard(heard) {}
		void MessageReceived(BMessage* message) override { fHeard.Add(message->what); }

	private:
		Recorder<uint32>& fHeard;
	};
	Recorder<uint32> heard;
	auto* listener = new Listener(heard);
	listener->Run();
	RunWithApplication([&] {
		BInvoker invoker(new BMessage(kAnswered), listener);
		ASSERT_EQ((new BAlert("Asking", "Left open", "OK"))->Go(&invoker), B_OK);
		ASSERT_TRUE(WaitFor(AlertShown));
	});
	// Whatever the alert sent as it went is queued before this.
	ASSERT_EQ(listener->PostMessage(kLast), B_OK);
	ASSERT_TRUE(WaitFor([&] { return heard.Count() > 0 && heard.Values().back() == kLast; }));
	EXPECT_EQ(heard.Values(), std::vector<uint32>{kLast});
	ASSERT_TRUE(listener->Lock());
	listener->Quit();
}

} // namespace
