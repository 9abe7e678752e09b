// A scaled desktop (QT_SCALE_FACTOR): windows keep their size in logical
// pixels, so on screen they grow with the scale, and a GL view drawing over
// its device bounds fills the whole view at the screen's own pixels; a click
// reaches the view at the logical point under it, and a pick of the device
// pixel at that point reads what the screen shows there.
#include "DesktopTest.h"
#include "ProbeGLView.h"
#include "ProbeWindow.h"

#include <AppDefs.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
const BRect kFrame(5, 25, 300, 315);

int Device(float logical, double scale)
{
	return int(std::lround(logical * scale));
}

class HiDpiTest : public ::testing::TestWithParam<double>
{
protected:
	void TearDown() override { unsetenv("QT_SCALE_FACTOR"); }
};

TEST_P(HiDpiTest, TheViewFillsItsWindowAndPicksWhereClicked)
{
	const double scale = GetParam();
	setenv("QT_SCALE_FACTOR", std::to_string(scale).c_str(), 1);
	// The window's content on screen, in device pixels.
	const int left = Device(kFrame.left, scale), top = Device(kFrame.top, scale);
	const int right = left + Device(kFrame.Width() + 1, scale) - 1;
	const int bottom = top + Device(kFrame.Height() + 1, scale) - 1;
	WindowLog log;
	RunWithApplication([&] {
		ProbeWindow* window = new ProbeWindow(kFrame, &log, "Scaled");
		ProbeGLView* view = new ProbeGLView(window->Bounds());
		window->glView = view;
		window->Lock();
		window->AddChild(view);
		window->Unlock();
		window->Show();
		ASSERT_TRUE(WaitFor([&] { return log.directStates.Count() > 0; }));
		// One device pixel wide each, the columns show only where the view
		// draws at the screen's own pixels: drawn at logical size and
		// stretched, they would blur or come in pairs.
		view->PaintColumns(kRed, kGreen);
		const int width = right - left + 1, height = bottom - top + 1;
		const Rgb lastColumn = width % 2 == 1 ? kRed : kGreen;
		ASSERT_EQ(WaitForColor(right, top + 2, lastColumn), lastColumn) << "top right of the view";
		ScreenShot shot = ScreenShot::Take();
		EXPECT_EQ(shot.Count(left, top, right, bottom, kRed), (width + 1) / 2 * height);
		EXPECT_EQ(shot.Count(left, top, right, bottom, kGreen), width / 2 * height);
		EXPECT_NE(shot.At(right + 3, top + 2), kGreen) << "beside the window";
		EXPECT_NE(shot.At(left + 2, bottom + 3), kRed) << "below the window";

		// Neighbouring device pixels, which on a scaled screen can share a
		// logical one: each click picks the one it is on.
		const int y = (top + bottom) / 2;
		for (int x : {left + 40, left + 41, (left + right) / 2, (left + right) / 2 + 1, right - 2,
		              right - 1}) {
			SCOPED_TRACE("click at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
			const size_t before = view->mouse.Count();
			Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
			ASSERT_TRUE(WaitFor([&] { return view->mouse.Count() >= before + 2; }));
			BPoint where;
			for (const MouseCall& call : view->mouse.Values()) {
				if (call.what == B_MOUSE_DOWN)
					where = call.where;
			}
			EXPECT_NEAR(where.x, x / scale - kFrame.left, 1);
			EXPECT_NEAR(where.y, y / scale - kFrame.top, 1);
			EXPECT_EQ(view->PickColumns(kRed, kGreen, where), shot.At(x, y));
		}
		window->Lock();
		window->Quit();
	});
}

INSTANTIATE_TEST_SUITE_P(Scales, HiDpiTest, ::testing::Values(1.0, 1.25, 1.5, 2.0),
                         [](const ::testing::TestParamInfo<double>& info) {
	                         return "Scale" + std::to_string(int(info.param * 100));
                         });

} // namespace
