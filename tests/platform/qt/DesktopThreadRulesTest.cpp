// The thread rules as checks on the desktop: the holder of a GL lock that
// waits for another window's lock or for the GUI thread, a view changed
// without its window's lock, and the GUI thread itself entering a blocking
// wait each break a rule at the call; the same calls in the allowed order
// break none.
#include "BreachLog.h"
#include "DesktopTest.h"
#include "ProbeGLView.h"
#include "ProbeWindow.h"

#include "GuiThread.h"
#include "SurfaceHost.h"

#include <Locker.h>
#include <View.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using Rules = std::vector<std::string>;

// Two windows, each with a GL view, shown: from then on each window's lock
// belongs to its own thread and whoever locks it.
struct TwoWindows
{
	WindowLog log;
	ProbeWindow* windows[2];
	ProbeGLView* views[2];

	TwoWindows()
	{
		for (int i = 0; i < 2; i++) {
			windows[i] = new ProbeWindow(BRect(5, 25, 200, 200), &log, "Rules");
			views[i] = new ProbeGLView(windows[i]->Bounds());
			windows[i]->Lock();
			windows[i]->AddChild(views[i]);
			windows[i]->Unlock();
			windows[i]->Show();
		}
	}

	~TwoWindows()
	{
		for (ProbeWindow* window : windows) {
			window->Lock();
			window->Quit();
		}
	}
};

TEST(ThreadRulesTest, TheGLLocksHolderWaitsForNoOtherWindowAndNotForTheGuiThread)
{
	SKIP_WITHOUT_THREAD_CHECKS();
	RunWithApplication([] {
		TwoWindows two;
		BreachLog log;

		// The allowed order: the window's lock, then the GL lock; and a hold
		// of the window taken again under the GL lock waits for nobody.
		two.windows[0]->Lock();
		two.views[0]->LockGL();
		two.windows[0]->Lock();
		two.windows[0]->Unlock();
		EXPECT_EQ(BreachLog::Take(), Rules{});

		two.windows[1]->Lock();
		EXPECT_EQ(BreachLog::Take(), Rules{"the GL lock's holder waits for no looper's lock"});
		two.windows[1]->Unlock();

		// Resizing a GL view places its surface, which waits for the GUI thread.
		two.views[0]->ResizeTo(100, 100);
		EXPECT_EQ(BreachLog::Take(), Rules{"the GL lock's holder never waits for the GUI thread"});
		two.views[0]->UnlockGL();
		two.views[0]->ResizeTo(120, 120);
		two.windows[0]->Unlock();
		EXPECT_EQ(BreachLog::Take(), Rules{});
	});
}

// A window not yet shown stays locked by the thread that made it, and has no
// thread of its own to read the view: another thread changing it breaks the
// rule and makes no race, since the maker waits for it meanwhile.
TEST(ThreadRulesTest, AViewInAWindowChangesOnlyUnderTheWindowsLock)
{
	SKIP_WITHOUT_THREAD_CHECKS();
	RunWithApplication([] {
		WindowLog windowLog;
		ProbeWindow* window = new ProbeWindow(BRect(5, 25, 200, 200), &windowLog, "Rules");
		BView* view = new BView(window->Bounds(), "changed", B_FOLLOW_ALL, 0);
		window->AddChild(view);
		BreachLog log;
		std::thread([view] { view->ResizeTo(100, 100); }).join();
		EXPECT_EQ(BreachLog::Take(), Rules{"a view in a window is changed with the window locked"});
		view->ResizeTo(120, 120);
		EXPECT_EQ(BreachLog::Take(), Rules{});
		window->Quit();
	});
}

// The real GUI thread, given work of the kit's kind that waits.
TEST(ThreadRulesTest, TheGuiThreadBreaksARuleWhenItWaits)
{
	SKIP_WITHOUT_THREAD_CHECKS();
	RunWithApplication([] {
		BreachLog log;
		BPrivate::GuiThread::Call([] {
			BLocker locker;
			EXPECT_EQ(locker.LockWithTimeout(0), B_OK);
			locker.Unlock();
		});
		EXPECT_EQ(BreachLog::Take(), Rules{});
		BPrivate::GuiThread::Call([] {
			BLocker locker;
			locker.Lock();
			locker.Unlock();
		});
		EXPECT_EQ(BreachLog::Take(), Rules{"the GUI thread never waits (BLocker::Lock)"});
	});
}

// A GL view's surface is the GUI thread's alone: destroyed from any other
// thread (here one never made, so nothing is touched) it breaks the rule.
TEST(ThreadRulesTest, OnlyTheGuiThreadDestroysAViewsSurface)
{
	SKIP_WITHOUT_THREAD_CHECKS();
	RunWithApplication([] {
		BreachLog log;
		BPrivate::SurfaceHost host;
		BPrivate::GuiThread::Call([&] { host.Destroy(); });
		EXPECT_EQ(BreachLog::Take(), Rules{});
		host.Destroy();
		EXPECT_EQ(BreachLog::Take(),
		          Rules{"a GL view's surface is made, placed and destroyed by the GUI thread"});
	});
}

} // namespace
