// Drags, with mouse messages posted to the view as the desktop sends them: a
// primary drag turns the object and a quick release flings it, a secondary
// drag moves it across the view or, with shift under perspective, in depth;
// every drag stops the spin, and the view is idle again after each release.
#include "DesktopTest.h"
#include "PickingWindow.h"
#include "TileScene.h"

#include <InterfaceDefs.h>
#include <OS.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Event.h"
#include "GLObject.h"
#include "Quaternion.h"

namespace {

constexpr float kSide = 300;
const BPoint kCentre(150, 150);
const BPoint kCorner(5, 5); // beyond the tile
constexpr float kSpin = 2;

// One big tile at the centre, spinning.
void prepareTile(ProbeView& view)
{
	Tile* tile = TileScene::oneTile(view, 60, kSide, kCentre);
	tile->spinX = kSpin;
	tile->spinY = kSpin;
}

void withTile(const std::function<void(PickingWindow&, GLObject*)>& body)
{
	RunWithApplication([&] {
		PickingWindow window(kSide, kSide, prepareTile);
		ASSERT_TRUE(window.view->waitForFrames(1));
		body(window, objectAt(*window.view, 0));
	});
}

// Holds the shift key down on the real keyboard for as long as it lives; the
// pointer rests on the window meanwhile, so no motion reaches a drag.
class ShiftHeld
{
public:
	ShiftHeld(PickingWindow& window, bool held) : fHeld(held)
	{
		if (!fHeld)
			return;
		const BPoint rest = window.onScreen(kCorner);
		Xdo("mousemove " + std::to_string(int(rest.x)) + " " + std::to_string(int(rest.y)) +
		    " keydown shift");
		EXPECT_TRUE(WaitFor([] { return (modifiers() & B_SHIFT_KEY) != 0; }));
		EXPECT_TRUE(window.window.sync());
	}
	~ShiftHeld()
	{
		if (!fHeld)
			return;
		Xdo("keyup shift");
		EXPECT_TRUE(WaitFor([] { return (modifiers() & B_SHIFT_KEY) == 0; }));
	}

private:
	const bool fHeld;
};

// Puts the tile back at its start, facing the viewer and spinning, and
// presses on it before the render thread can turn it away: a flat tile seen
// edge-on could not be hit. Frames are held at their start meanwhile, so the
// spin advances at most once.
void pressOnFreshTile(PickingWindow& window, GLObject* tile, const BPoint& start,
                      const std::function<void()>& press)
{
	window.view->holdFrames();
	window.onWindowThread([&] {
		window.view->objectListLock.Lock();
		tile->orientation = Quaternion();
		window.view->objectListLock.Unlock();
		tile->spinX = kSpin;
		tile->spinY = kSpin;
		tile->x = start.x;
		tile->y = start.y;
		tile->z = -2;
		setEvent(window.view->redrawSem);
	});
	EXPECT_TRUE(WaitFor([&] { return bool(window.view->frameHeld); }));
	press();
	window.view->releaseFrames();
}

struct Position
{
	float x, y, z;
};

Position positionOf(GLObject* object)
{
	return {object->x, object->y, object->z};
}

struct DragCase
{
	const char* name;
	BPoint press;   // kCentre hits the tile
	uint32 buttons; // 0: no press at all
	bool perspective;
	bool shift;
	std::vector<BPoint> steps; // pointer positions after the press, relative to it
	bool pauseBeforeRelease;
	float spinX, spinY; // after the release
	float dx, dy, dz;   // the move, in scene units
};

// Steps and moves by the view's formulas for a 300 by 300 view: a move drag
// across the whole width moves by 2 units, by 0.8 of that under perspective
// at z = -2; the fling is half the last step.
const DragCase kDrags[] = {
    {"a click stops the spin", kCentre, 1, false, false, {}, false, 0, 0, 0, 0, 0},
    {"a last step of exactly 1 gives no fling",
     kCentre,
     1,
     false,
     false,
     {{4, 0}, {5, 1}},
     false,
     0,
     0,
     0,
     0,
     0},
    {"a last step of (3, 0) flings about the vertical axis",
     kCentre,
     1,
     false,
     false,
     {{3, 0}},
     false,
     0,
     1.5,
     0,
     0,
     0},
    {"the fling takes the last step however long ago",
     kCentre,
     1,
     false,
     false,
     {{10, -4}, {12, -10}},
     true,
     -3,
     1,
     0,
     0,
     0},
    {"a secondary click stops the spin", kCentre, 2, false, false, {}, false, 0, 0, 0, 0, 0},
    {"a secondary drag moves and never flings",
     kCentre,
     2,
     false,
     false,
     {{30, -60}},
     false,
     0,
     0,
     0.2,
     0.4,
     0},
    {"shift without perspective moves only horizontally",
     kCentre,
     2,
     false,
     true,
     {{30, -60}},
     false,
     0,
     0,
     0.2,
     0,
     0},
    {"under perspective at z = -2 a step counts 0.8",
     kCentre,
     2,
     true,
     false,
     {{30, -60}},
     false,
     0,
     0,
     0.16,
     0.32,
     0},
    {"shift under perspective moves in depth",
     kCentre,
     2,
     true,
     true,
     {{30, -60}},
     false,
     0,
     0,
     0.16,
     0,
     -0.8},
    {"a click on the background starts nothing",
     kCorner,
     1,
     false,
     false,
     {{20, 20}},
     false,
     kSpin,
     kSpin,
     0,
     0,
     0},
    {"moves and a release without a click do nothing",
     kCentre,
     0,
     false,
     false,
     {{30, 30}},
     false,
     kSpin,
     kSpin,
     0,
     0,
     0},
};

void expectIdle(PickingWindow& window)
{
	window.onWindowThread([&] {
		ObjectView* view = window.view;
		EXPECT_FALSE(view->dragging);
		EXPECT_EQ(view->dragObject, nullptr);
		EXPECT_EQ(view->dragButtons, 0u);
		EXPECT_EQ(view->dragLastX, 0);
		EXPECT_EQ(view->dragLastY, 0);
		EXPECT_EQ(view->dragDeltaX, 0);
		EXPECT_EQ(view->dragDeltaY, 0);
	});
}

TEST(DragTest, TurnsFlingsAndMovesAsTheButtonsSay)
{
	withTile([](PickingWindow& window, GLObject* tile) {
		const Position start = positionOf(tile);
		for (const DragCase& c : kDrags) {
			SCOPED_TRACE(c.name);
			window.onWindowThread([&] { window.view->perspective = c.perspective; });
			const ShiftHeld shift(window, c.shift);
			pressOnFreshTile(window, tile, BPoint(start.x, start.y), [&] {
				if (c.buttons != 0)
					window.press(c.press, c.buttons);
			});
			for (const BPoint& step : c.steps)
				window.drag(c.press + step);
			if (c.pauseBeforeRelease)
				snooze(300000);
			window.release(c.press + (c.steps.empty() ? BPoint() : c.steps.back()));

			EXPECT_FLOAT_EQ(tile->spinX, c.spinX);
			EXPECT_FLOAT_EQ(tile->spinY, c.spinY);
			const Position end = positionOf(tile);
			EXPECT_NEAR(end.x - start.x, c.dx, 1e-5);
			EXPECT_NEAR(end.y - start.y, c.dy, 1e-5);
			EXPECT_NEAR(end.z - start.z, c.dz, 1e-5);
			expectIdle(window);
		}
	});
}

struct TurnCase
{
	const char* name;
	BPoint step;
	Vector3 axis;
	float angle; // radians
};

TEST(DragTest, ATurnFollowsThePointerAboutTheWorldAxes)
{
	const TurnCase cases[] = {
	    {"rightwards about the vertical axis", {50, 0}, {0, 1, 0}, 0.5},
	    {"downwards about the horizontal axis", {0, 40}, {1, 0, 0}, 0.4},
	    {"leftwards the other way", {-30, 0}, {0, 1, 0}, -0.3},
	};
	withTile([&](PickingWindow& window, GLObject* tile) {
		const BPoint start(tile->x, tile->y);
		for (const TurnCase& c : cases) {
			SCOPED_TRACE(c.name);
			pressOnFreshTile(window, tile, start,
			                 [&] { window.press(kCentre, B_PRIMARY_MOUSE_BUTTON); });
			ASSERT_TRUE(window.window.waitUntilIdle());
			Quaternion before;
			float turnX = 0, turnY = 0;
			window.onWindowThread([&] {
				before = tile->orientation;
				turnX = tile->turnX;
				turnY = tile->turnY;
			});
			window.drag(kCentre + c.step);
			// The drag changed the turn, so the render thread drew once more.
			ASSERT_TRUE(window.window.waitUntilIdle());
			Quaternion turn;
			turn.setRotation(c.axis, c.angle);
			const Quaternion expected = turn * before;
			Quaternion after;
			window.onWindowThread([&] { after = tile->orientation; });
			EXPECT_NEAR(after.x, expected.x, 1e-5);
			EXPECT_NEAR(after.y, expected.y, 1e-5);
			EXPECT_NEAR(after.z, expected.z, 1e-5);
			EXPECT_NEAR(after.w, expected.w, 1e-5);
			EXPECT_FLOAT_EQ(tile->turnY - turnY, c.step.x);
			EXPECT_FLOAT_EQ(tile->turnX - turnX, c.step.y);
			window.release(kCentre + c.step);
		}
	});
}

} // namespace
