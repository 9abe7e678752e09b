// What colour the objects show on the screen: with lighting off each shows
// the colour of its own material, whatever a click's picking or the frame
// counter drew last; with lighting on neither leaves a trace in the picture.
#include "DesktopTest.h"
#include "PickingWindow.h"
#include "TempFolder.h"
#include "TileScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../scene/ModelText.h"
#include "Tables.h"
#include "TriangleObject.h"

namespace {

constexpr float kSide = 300;
// The two objects' centres in the view, a quarter of the side from either
// edge, and their places in the scene (-1 to 1 across the square view).
const BPoint kLeft(75, 150);
const BPoint kRight(225, 150);
constexpr float kLeftX = -0.5;
constexpr float kRightX = 0.5;

// A square a quarter of the view across, facing the viewer. The far corner in
// depth keeps the scaling into the unit cube from blowing it up.
std::string squareModel()
{
	const float h = 0.25;
	return modelText(
	    {{-h, -h, -1, 0, 0, 1}, {-h, h, -1, 0, 0, 1}, {h, h, -1, 0, 0, 1}, {h, -h, -1, 0, 0, 1}},
	    {{0, 1, 2}, {0, 2, 3}});
}

struct Look
{
	int colour;
	int solidity;
};

struct ColourCase
{
	const char* scene;
	bool lighting;
	Look left, right;
};

// Unlit, an object adds its diffuse colour, weighted by its alpha, to the
// black background: see-through objects blend additively.
Rgb unlitColour(const Look& look)
{
	const float alpha = look.solidity == 0 ? 1.0f : look.solidity == 1 ? 0.95f : 0.6f;
	const float* diffuse = materials[look.colour] + 3;
	const auto channel = [&](int i) { return uint8_t(diffuse[i] * alpha * 255 + 0.5f); };
	return {channel(0), channel(1), channel(2)};
}

bool near(Rgb seen, Rgb expected)
{
	const auto close = [](int a, int b) { return std::abs(a - b) <= 3; };
	return close(seen.red, expected.red) && close(seen.green, expected.green) &&
	       close(seen.blue, expected.blue);
}

class Screen
{
public:
	explicit Screen(PickingWindow& window)
	    : fLeft(window.onScreen(kLeft)), fRight(window.onScreen(kRight))
	{
	}

	// Waits, bounded, for the screen to show the two colours at the two
	// centres; false with what it saw last.
	bool shows(Rgb left, Rgb right, Rgb* seenLeft, Rgb* seenRight) const
	{
		return WaitFor(
		    [&] {
			    const ScreenShot shot = ScreenShot::Take();
			    *seenLeft = shot.At(int(fLeft.x), int(fLeft.y));
			    *seenRight = shot.At(int(fRight.x), int(fRight.y));
			    return near(*seenLeft, left) && near(*seenRight, right);
		    },
		    5);
	}

	// The two centres once the view shows something there.
	bool settled(Rgb* left, Rgb* right) const
	{
		return WaitFor([&] {
			const ScreenShot shot = ScreenShot::Take();
			*left = shot.At(int(fLeft.x), int(fLeft.y));
			*right = shot.At(int(fRight.x), int(fRight.y));
			return *left != Rgb{0, 0, 0} && *right != Rgb{0, 0, 0};
		});
	}

private:
	BPoint fLeft, fRight;
};

// One frame asked for the way the window side does, drawn and shown.
void redraw(PickingWindow& window)
{
	const int before = window.view->frameCount();
	window.window.requestFrame();
	ASSERT_TRUE(window.view->waitForFrames(before + 1));
	ASSERT_TRUE(window.window.waitUntilIdle());
}

// A run of frames long enough for the counter, drawn on the window thread
// while the render thread sleeps. The last frame draws its objects after the
// one before it drew the counter.
void drawCounterFrames(PickingWindow& window)
{
	const int before = window.view->frameCount();
	window.onWindowThread([&] {
		for (int i = 0; i < 8; i++)
			window.view->DrawFrame(i > 0);
	});
	ASSERT_TRUE(window.view->frame(before + 6).counterDrawn) << "no counter was drawn";
}

TEST(ObjectColourTest, ObjectsKeepTheirOwnColourAfterAPickAndAfterTheCounter)
{
	const ColourCase cases[] = {
	    {"unlit blue and green", false, {3, 0}, {5, 0}},
	    {"unlit white and transparent red", false, {1, 0}, {4, 2}},
	    {"unlit translucent yellow and green", false, {2, 1}, {5, 0}},
	    {"lit blue and transparent green", true, {3, 0}, {5, 2}},
	};
	const TempFolder folder;
	const std::string model = folder.write("square.data", squareModel());
	for (const ColourCase& c : cases) {
		SCOPED_TRACE(c.scene);
		const auto prepare = [&](ProbeView& view) {
			view.lighting = c.lighting;
			view.watchCounter = true;
			TileScene::replaceObjects(
			    view,
			    [&](int32 i) {
				    TriangleObject* object = new TriangleObject(&view, model.c_str());
				    const Look& look = i == 0 ? c.left : c.right;
				    object->color = look.colour;
				    object->solidity = look.solidity;
				    object->x = i == 0 ? kLeftX : kRightX;
				    object->spinX = 0;
				    object->spinY = 0;
				    return object;
			    },
			    2);
		};
		RunWithApplication([&] {
			PickingWindow window(kSide, kSide, prepare);
			ASSERT_TRUE(window.view->waitForFrames(1));
			ASSERT_TRUE(window.window.waitUntilIdle());
			window.view->EnableDirectMode(true);
			redraw(window);
			const Screen screen(window);

			Rgb left{}, right{};
			ASSERT_TRUE(screen.settled(&left, &right)) << "the view never showed the objects";
			// Lit, the first picture is the one every later one must match.
			const Rgb expectedLeft = c.lighting ? left : unlitColour(c.left);
			const Rgb expectedRight = c.lighting ? right : unlitColour(c.right);
			EXPECT_TRUE(screen.shows(expectedLeft, expectedRight, &left, &right))
			    << "first frame: " << Describe(left) << " and " << Describe(right);

			EXPECT_EQ(window.pick(kRight), 1);
			redraw(window);
			EXPECT_TRUE(screen.shows(expectedLeft, expectedRight, &left, &right))
			    << "after a pick: " << Describe(left) << " and " << Describe(right);

			drawCounterFrames(window);
			EXPECT_TRUE(screen.shows(expectedLeft, expectedRight, &left, &right))
			    << "after the counter: " << Describe(left) << " and " << Describe(right);
		});
	}
}

} // namespace
