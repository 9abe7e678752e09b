// Windows on the desktop: the content area where the frame says, native
// resizes followed by the views' resizing modes (and by the OpenGL surface),
// size limits in the kit's units, DirectConnected's states, the pulse, and a
// window that refuses its lock to every other thread once it is going.
#include "DesktopTest.h"
#include "ProbeGLView.h"
#include "ProbeWindow.h"
#include "Recorder.h"
#include "ThreadSleeps.h"
#include "Watchdog.h"
#include "KitMessages.h"
#include "KitTesting.h"

#include <Message.h>
#include <View.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <semaphore>
#include <string>
#include <thread>

namespace {

constexpr Rgb kGreen{0, 255, 0};

// The first line a shell command writes, without its newline.
std::string FirstLine(const std::string& command)
{
	std::string line;
	FILE* pipe = popen(command.c_str(), "r");
	char text[256] = {};
	if (pipe != nullptr && std::fgets(text, sizeof text, pipe) != nullptr)
		line = std::string(text, std::strcspn(text, "\n"));
	if (pipe != nullptr)
		pclose(pipe);
	return line;
}

std::string WindowId(const char* title)
{
	std::string id;
	WaitFor([&] {
		id = FirstLine("xdotool search --onlyvisible --name '^" + std::string(title) + "$'");
		return !id.empty();
	});
	return id;
}

// A bar over a probe view, as a program lays out a window.
struct LayoutFixture
{
	WindowLog log;
	ProbeWindow* window;
	BView* bar;
	ProbeGLView* view;

	explicit LayoutFixture(const char* title)
	{
		window = new ProbeWindow(BRect(5, 25, 300, 315), &log, title);
		bar = new BView(BRect(0, 0, 295, 19), "bar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, 0);
		view = new ProbeGLView(BRect(0, 20, 295, 290), B_FOLLOW_ALL);
		window->glView = view;
		window->Lock();
		window->AddChild(bar);
		window->AddChild(view);
		window->Unlock();
	}

	~LayoutFixture()
	{
		window->Lock();
		window->Quit();
	}

	template <typename T> T Locked(const std::function<T()>& read)
	{
		window->Lock();
		T value = read();
		window->Unlock();
		return value;
	}
};

TEST(WindowTest, ContentAreaIsTheFrameOnScreen)
{
	RunWithApplication([] {
		LayoutFixture layout("Frame");
		layout.window->Show();
		ASSERT_TRUE(WaitFor([&] { return layout.log.directStates.Count() > 0; }));
		layout.view->Paint(kGreen);
		// The view covers the window from y 20 of the content down.
		ASSERT_EQ(WaitForColor(5, 45, kGreen), kGreen);
		ScreenShot shot = ScreenShot::Take();
		EXPECT_EQ(shot.At(300, 315), kGreen) << "the frame's right bottom is inside";
		EXPECT_NE(shot.At(4, 45), kGreen);
		EXPECT_NE(shot.At(301, 315), kGreen);
		EXPECT_NE(shot.At(300, 316), kGreen);
		EXPECT_EQ(shot.Count(5, 45, 300, 315, kGreen), 296 * 271);
		EXPECT_FALSE(WindowId("Frame").empty()) << "the title is the window's name";
		BRect frame = layout.Locked<BRect>([&] { return layout.window->Frame(); });
		EXPECT_EQ(frame, BRect(5, 25, 300, 315));
	});
}

struct ResizeCase
{
	const char* change;
	int width, height;
};

TEST(WindowTest, NativeResizeMovesViewsByTheirModes)
{
	const ResizeCase cases[] = {{"both sides", 400, 350}, {"the height alone", 400, 200},
	                            {"the width alone", 250, 200}};
	RunWithApplication([&] {
		LayoutFixture layout("Resize");
		layout.window->Show();
		std::string id = WindowId("Resize");
		ASSERT_FALSE(id.empty());
		for (const ResizeCase& c : cases) {
			SCOPED_TRACE(c.change);
			const float right = c.width - 1, bottom = c.height - 1;
			layout.view->resizes.Clear();
			Xdo("windowsize " + id + " " + std::to_string(c.width) + " " + std::to_string(c.height));
			ASSERT_TRUE(WaitFor([&] {
				return layout.Locked<BRect>([&] { return layout.window->Bounds(); }) ==
				       BRect(0, 0, right, bottom);
			}));
			BRect barFrame = layout.Locked<BRect>([&] { return layout.bar->Frame(); });
			BRect viewFrame = layout.Locked<BRect>([&] { return layout.view->Frame(); });
			EXPECT_EQ(barFrame, BRect(0, 0, right, 19));
			EXPECT_EQ(viewFrame, BRect(0, 20, right, bottom));
			EXPECT_EQ(layout.view->resizes.Values(), (std::vector<Size>{{right, bottom - 20}}));

			// The surface followed too: one frame fills the view.
			layout.view->Paint(kGreen);
			EXPECT_EQ(WaitForColor(5 + int(right), 25 + int(bottom), kGreen), kGreen);
			EXPECT_EQ(ScreenShot::Take().Count(5, 45, 5 + int(right), 25 + int(bottom), kGreen),
			          c.width * (c.height - 20));
		}
	});
}

TEST(WindowTest, SizeLimitsAreInTheKitsUnits)
{
	RunWithApplication([] {
		LayoutFixture layout("Limits");
		layout.window->Lock();
		layout.window->SetSizeLimits(32, 1024, 52, 1044);
		layout.window->ResizeTo(2000, 10);
		EXPECT_EQ(layout.window->Bounds(), BRect(0, 0, 1024, 52)) << "the kit clamps too";
		layout.window->ResizeTo(295, 290);
		layout.window->Unlock();
		layout.window->Show();
		std::string id = WindowId("Limits");
		ASSERT_FALSE(id.empty());
		Xdo("windowsize " + id + " 10 10");
		EXPECT_TRUE(WaitFor([&] {
			return layout.Locked<BRect>([&] { return layout.window->Bounds(); }) ==
			       BRect(0, 0, 32, 52);
		})) << "33 by 53 pixels at the least";
	});
}

// A window held to 400 x 400 at the most, made full screen, on a desktop
// with no window manager: the states a window manager would report are set
// by hand.
struct FullScreenFixture
{
	LayoutFixture layout;
	std::string id;

	explicit FullScreenFixture(const char* title) : layout(title)
	{
		layout.window->Lock();
		layout.window->SetSizeLimits(32, 400, 32, 400);
		layout.window->Unlock();
		layout.window->Show();
		id = WindowId(title);
	}

	// Whether the desktop is told the window's largest size.
	bool Limited() const
	{
		return !FirstLine("xprop -id " + id + " WM_NORMAL_HINTS | grep 'maximum size'").empty();
	}

	bool EntersFullScreen()
	{
		if (id.empty() || !WaitFor([&] { return Limited(); }))
			return false;
		layout.window->SetFullScreen(true);
		return WaitFor([&] { return !Limited(); });
	}

	int Report(const std::string& state) const
	{
		return std::system(("xprop -id " + id + " -f _NET_WM_STATE 32a -set _NET_WM_STATE " + state)
		                       .c_str());
	}

	bool HasBounds(BRect bounds)
	{
		return WaitFor([&] {
			return layout.Locked<BRect>([&] { return layout.window->Bounds(); }) == bounds;
		});
	}
};

// On the way to full screen a window manager may report a state of its own
// for a moment (openbox, from maximized, drops the maximized state before it
// adds full screen): the window's resize to the screen's size meanwhile is
// the full-screen one, not one to pull back within the size limits.
TEST(WindowTest, APassingStateOnTheWayToFullScreenKeepsTheLimitsOff)
{
	RunWithApplication([] {
		FullScreenFixture full("Passing");
		ASSERT_TRUE(full.EntersFullScreen()) << "the limits stayed on";
		ASSERT_EQ(full.Report("_NET_WM_STATE_ABOVE"), 0);
		Xdo("windowsize " + full.id + " 1000 700");
		ASSERT_EQ(full.Report("_NET_WM_STATE_FULLSCREEN"), 0);
		EXPECT_TRUE(full.HasBounds(BRect(0, 0, 999, 699))) << "the window was held to its limits";
		std::this_thread::sleep_for(std::chrono::milliseconds(500));
		EXPECT_EQ(FirstLine("xdotool getwindowgeometry " + full.id + " | grep Geometry"),
		          "  Geometry: 1000x700");
	});
}

// Back from full screen, a busy window manager may still report full screen
// when the window already has its own size again (Qt reads the state one
// request behind): the limits come back once the state says normal.
TEST(WindowTest, TheLimitsComeBackWhenALateStateSaysFullScreenIsOver)
{
	RunWithApplication([] {
		FullScreenFixture full("Late");
		ASSERT_TRUE(full.EntersFullScreen()) << "the limits stayed on";
		full.layout.window->SetFullScreen(false);
		// Asked of the GUI thread, this comes after the request to leave.
		BPrivate::native_popup_open();
		ASSERT_EQ(full.Report("_NET_WM_STATE_FULLSCREEN"), 0);
		Xdo("windowsize " + full.id + " 300 200");
		ASSERT_TRUE(full.HasBounds(BRect(0, 0, 299, 199)));
		ASSERT_EQ(std::system(("xprop -id " + full.id + " -remove _NET_WM_STATE").c_str()), 0);
		EXPECT_TRUE(WaitFor([&] { return full.Limited(); })) << "the limits stayed lifted";
	});
}

TEST(WindowTest, DirectConnectedStartsChangesAndStops)
{
	WindowLog log;
	RunWithApplication([&] {
		ProbeWindow* window = new ProbeWindow(BRect(5, 25, 300, 315), &log, "Direct");
		window->Show();
		ASSERT_TRUE(WaitFor([&] { return log.directStates.Count() > 0; }));
		EXPECT_EQ(log.directStates.Values()[0], uint32(B_DIRECT_START));
		window->Lock();
		window->ResizeTo(200, 200);
		window->Unlock();
		ASSERT_TRUE(WaitFor([&] {
			for (uint32 state : log.directStates.Values()) {
				if (state == (B_DIRECT_MODIFY | B_BUFFER_RESIZED))
					return true;
			}
			return false;
		}));
		window->Lock();
		window->Quit();
		std::vector<uint32> states = log.directStates.Values();
		EXPECT_EQ(states.back(), uint32(B_DIRECT_STOP));
		EXPECT_EQ(std::count(states.begin(), states.end(), uint32(B_DIRECT_STOP)), 1);
	});
}

class PulseView : public BView
{
public:
	PulseView() : BView(BRect(0, 0, 10, 10), "pulse", B_FOLLOW_NONE, 0) {}
	void Pulse() override
	{
		pulses.Add(find_thread(nullptr) == Window()->Thread() && Window()->IsLocked());
	}
	Recorder<bool> pulses; // each pulse: on the window's thread, locked
};

TEST(WindowTest, PulseRunsOnTheWindowThreadLockedWhileItHasARate)
{
	RunWithApplication([] {
		BWindow* window = new BWindow(BRect(5, 25, 100, 100), "Pulse", B_TITLED_WINDOW, 0);
		PulseView* view = new PulseView;
		window->Lock();
		window->AddChild(view);
		window->SetPulseRate(20000);
		EXPECT_EQ(window->PulseRate(), 20000);
		window->Unlock();
		window->Show();
		ASSERT_TRUE(WaitFor([&] { return view->pulses.Count() >= 3; }));

		// Stopped, no pulse comes but those already on their way (one in the
		// queue, one being sent); started again, they come again.
		window->Lock();
		window->SetPulseRate(0);
		const size_t stopped = view->pulses.Count();
		window->Unlock();
		std::this_thread::sleep_for(std::chrono::milliseconds(300));
		EXPECT_LE(view->pulses.Count(), stopped + 2);
		window->Lock();
		window->SetPulseRate(20000);
		window->Unlock();
		EXPECT_TRUE(WaitFor([&] { return view->pulses.Count() >= stopped + 3; }))
		    << "the pulse did not start again";
		for (bool fine : view->pulses.Values())
			EXPECT_TRUE(fine);
	});
}

// Every message a window's MessageReceived is handed.
class RecordingWindow : public BWindow
{
public:
	RecordingWindow() : BWindow(BRect(5, 25, 100, 100), "Recording", B_TITLED_WINDOW, 0) {}
	void MessageReceived(BMessage* message) override
	{
		heard.Add(message->what);
		BWindow::MessageReceived(message);
	}
	Recorder<uint32> heard;
};

// The desktop's own messages to a window are the kit's: a plain window, which
// has no full screen, takes the full-screen key's too.
TEST(WindowTest, APlainWindowsProgramNeverSeesTheKitsMessages)
{
	RunWithApplication([] {
		RecordingWindow* window = new RecordingWindow;
		window->Show();
		for (uint32 what : {uint32(BPrivate::kMsgDirectConnected),
		                    uint32(BPrivate::kMsgFullScreenKey),
		                    uint32(BPrivate::kMsgFullScreenChanged)}) {
			BMessage message(what);
			window->PostMessage(&message);
		}
		constexpr uint32 kLast = Code("last");
		window->PostMessage(kLast);
		ASSERT_TRUE(WaitFor([&] {
			const std::vector<uint32> heard = window->heard.Values();
			return !heard.empty() && heard.back() == kLast;
		}));
		EXPECT_EQ(window->heard.Values(), std::vector<uint32>{kLast});
		window->Lock();
		window->Quit();
	});
}

constexpr uint32 kHoldThenQuit = Code("hqui");

// As a view that stops a drawing thread does: it lets go of every hold on the
// window's lock while it waits, in the middle of the window's teardown.
class UnlockingView : public BView
{
public:
	UnlockingView() : BView(BRect(0, 0, 20, 20), "unlocking", B_FOLLOW_NONE, 0) {}
	void DetachedFromWindow() override
	{
		BWindow* window = Window();
		int32 holds = 0;
		for (; window->IsLocked(); holds++)
			window->Unlock();
		snooze(100000);
		for (; holds > 0; holds--)
			window->Lock();
	}
};

// Its hook waits for the gate, then quits the window from inside.
class GatedWindow : public BWindow
{
public:
	GatedWindow() : BWindow(BRect(5, 25, 100, 100), "Gated", B_TITLED_WINDOW, 0) {}
	void MessageReceived(BMessage* message) override
	{
		if (message->what != kHoldThenQuit) {
			BWindow::MessageReceived(message);
			return;
		}
		holding = true;
		gate.acquire();
		Quit();
	}
	std::atomic<bool> holding{false};
	std::binary_semaphore gate{0};
};

TEST(WindowTest, AThreadWaitingForTheLockOfAWindowThatGoesIsRefused)
{
	RunWithApplication([] {
		Watchdog watchdog("Lock on a window that quits");
		GatedWindow* window = new GatedWindow;
		window->AddChild(new UnlockingView);
		window->Show();
		window->PostMessage(kHoldThenQuit);
		ASSERT_TRUE(WaitFor([&] { return window->holding.load(); }));
		std::atomic<int> locked{0}, refused{0};
		bool asleep = false;
		std::thread waiter =
		    startUntilAsleep([&] { (window->Lock() ? locked : refused)++; }, &asleep);
		EXPECT_TRUE(asleep) << "the waiter never blocked in Lock";
		window->gate.release();
		waiter.join();
		EXPECT_EQ(locked, 0) << "a window in its teardown let another thread in";
		EXPECT_EQ(refused, 1);
	});
}

} // namespace
