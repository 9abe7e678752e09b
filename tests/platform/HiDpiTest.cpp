// A scaled desktop (QT_SCALE_FACTOR=2): the kit's logical pixels stay device
// pixels, so a viewport made from a view's bounds fills the whole view and
// the window sits where its frame says.
#include "DesktopTest.h"
#include "ProbeView.h"
#include "ProbeWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr Rgb kGreen{0, 255, 0};

TEST(HiDpiTest, ViewportFromBoundsFillsTheViewOnAScaledScreen)
{
	setenv("QT_SCALE_FACTOR", "2", 1);
	WindowLog log;
	RunWithApplication([&] {
		ProbeWindow* window = new ProbeWindow(BRect(5, 25, 300, 315), &log, "Scaled");
		ProbeView* view = new ProbeView(window->Bounds());
		window->glView = view;
		window->Lock();
		window->AddChild(view);
		window->Unlock();
		window->Show();
		ASSERT_TRUE(WaitFor([&] { return log.directStates.Count() > 0; }));
		view->Paint(kGreen);
		ASSERT_EQ(WaitForColor(150, 170, kGreen), kGreen);
		ScreenShot shot = ScreenShot::Take();
		EXPECT_EQ(shot.Count(5, 25, 300, 315, kGreen), 296 * 291);
		EXPECT_NE(shot.At(301, 316), kGreen) << "the window is not drawn twice as large";
		window->Lock();
		window->Quit();
	});
	// The kit turns the scale into a font resolution for the process.
	EXPECT_EQ(std::getenv("QT_SCALE_FACTOR"), nullptr);
	EXPECT_STREQ(std::getenv("QT_FONT_DPI"), "192");
	unsetenv("QT_FONT_DPI");
}

} // namespace
