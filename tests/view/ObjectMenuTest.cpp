// The object menu, on the real desktop popup: which buttons open it, which
// entries it opens with marked, what each choice does to the object, and
// that it asks for a frame however it closes. The popup is read from
// screenshots and driven with the real keyboard and pointer.
#include "DesktopTest.h"
#include "PickingWindow.h"
#include "TileScene.h"

#include <InterfaceDefs.h>
#include <KitTesting.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "GLObject.h"

namespace {

constexpr float kSide = 300;
const BPoint kCentre(150, 150);
const BPoint kCorner(5, 5);
const char* const kLabels[] = {"White", "Yellow", "Blue",        "Red",
                               "Green", "Solid",  "Translucent", "Transparent"};

// One still tile at the centre, a default object otherwise.
void withTile(const std::function<void(PickingWindow&, GLObject*)>& body)
{
	RunWithApplication([&] {
		PickingWindow window(kSide, kSide,
		                     [](ProbeView& view) { TileScene::oneTile(view, 60, kSide, kCentre); });
		ASSERT_TRUE(window.view->waitForFrames(1));
		ASSERT_TRUE(window.window.waitUntilIdle());
		body(window, objectAt(*window.view, 0));
		// Whatever a failed step left open goes, so the window can quit.
		Xdo("key Escape");
	});
}

bool light(Rgb pixel)
{
	return std::min({pixel.red, pixel.green, pixel.blue}) > 170;
}

bool ink(Rgb pixel)
{
	return std::max({pixel.red, pixel.green, pixel.blue}) < 110;
}

// Rows from..to (inclusive) of the screen.
struct Rows
{
	int from, to;
};

// The open popup as the screenshot shows it, its top-left corner at the
// point it was opened at: the rows of its text lines, top down, and the
// rows of the check marks drawn left of the text.
struct MenuPicture
{
	std::vector<Rows> lines;
	std::vector<Rows> marks;

	static MenuPicture Of(const ScreenShot& shot, BPoint corner)
	{
		const int left = int(corner.x);
		const int top = int(corner.y);
		int right = left + 4;
		while (right < shot.Width() && light(shot.At(right + 1, top + 4)))
			right++;
		int bottom = top + 4;
		while (bottom < shot.Height() && light(shot.At(left + 4, bottom + 1)))
			bottom++;
		MenuPicture picture;
		for (int y = top + 2; y < bottom; y++) {
			bool markInk = false;
			bool textInk = false;
			for (int x = left + 2; x < right - 1; x++) {
				if (ink(shot.At(x, y)))
					(x < left + 24 ? markInk : textInk) = true;
			}
			extend(picture.marks, y, markInk);
			extend(picture.lines, y, textInk);
		}
		return picture;
	}

	// The labels of the lines that carry a mark.
	std::vector<std::string> marked() const
	{
		std::vector<std::string> labels;
		for (const Rows& mark : marks) {
			for (size_t i = 0; i < lines.size() && i < std::size(kLabels); i++) {
				if (mark.from <= lines[i].to && mark.to >= lines[i].from)
					labels.push_back(kLabels[i]);
			}
		}
		return labels;
	}

private:
	static void extend(std::vector<Rows>& runs, int y, bool inked)
	{
		if (!inked)
			return;
		if (!runs.empty() && runs.back().to == y - 1)
			runs.back().to = y;
		else
			runs.push_back({y, y});
	}
};

// Opens the object's menu with the buttons and waits until the screenshot
// shows it in full at the pointer. Whether a menu is open is seen on the
// screen only: asking the desktop while a popup runs can wait for as long as
// the popup stays open.
MenuPicture openMenu(PickingWindow& window, BPoint where, uint32 buttons = B_TERTIARY_MOUSE_BUTTON)
{
	const BPoint corner = window.onScreen(where);
	window.pressWithoutWaiting(where, buttons);
	MenuPicture picture;
	EXPECT_TRUE(WaitFor([&] {
		picture = MenuPicture::Of(ScreenShot::Take(), corner);
		return picture.lines.size() == std::size(kLabels);
	})) << "the menu at the pointer shows "
	    << picture.lines.size() << " lines";
	return picture;
}

struct ButtonsCase
{
	uint32 buttons;
	BPoint where;
	bool opens;
};

TEST(ObjectMenuTest, OpensForAnyButtonsButAPrimaryOrSecondaryAloneOnAnObject)
{
	const ButtonsCase cases[] = {
	    {B_TERTIARY_MOUSE_BUTTON, kCentre, true},
	    {B_PRIMARY_MOUSE_BUTTON | B_SECONDARY_MOUSE_BUTTON, kCentre, true},
	    {B_PRIMARY_MOUSE_BUTTON, kCentre, false},
	    {B_SECONDARY_MOUSE_BUTTON, kCentre, false},
	    {B_TERTIARY_MOUSE_BUTTON, kCorner, false},
	};
	withTile([&](PickingWindow& window, GLObject*) {
		for (const ButtonsCase& c : cases) {
			SCOPED_TRACE("buttons " + std::to_string(c.buttons) + " at x " +
			             std::to_string(c.where.x));
			if (c.opens) {
				openMenu(window, c.where, c.buttons);
				Xdo("key Escape");
			} else {
				window.pressWithoutWaiting(c.where, c.buttons);
			}
			// An open menu holds the window thread until it closes.
			ASSERT_TRUE(window.window.sync());
			EXPECT_FALSE(BPrivate::native_popup_open());
			window.release(c.where);
		}
	});
}

struct MarksCase
{
	int color;
	int solidity;
	std::vector<std::string> marked;
};

TEST(ObjectMenuTest, OpensWithTheObjectsColourAndSolidityMarked)
{
	const MarksCase cases[] = {
	    {4, 0, {"Red", "Solid"}},
	    {2, 1, {"Yellow", "Translucent"}},
	    {1, 2, {"White", "Transparent"}},
	};
	withTile([&](PickingWindow& window, GLObject* tile) {
		for (const MarksCase& c : cases) {
			SCOPED_TRACE("colour " + std::to_string(c.color) + ", solidity " +
			             std::to_string(c.solidity));
			tile->color = c.color;
			tile->solidity = c.solidity;
			const MenuPicture picture = openMenu(window, kCentre);
			EXPECT_EQ(picture.marked(), c.marked);
			Xdo("key Escape");
			ASSERT_TRUE(window.window.sync());
		}
	});
}

struct ChoiceCase
{
	const char* how;
	std::string keys; // xdotool key names; empty: click the line
	int line;         // the line clicked
	int color;
	int solidity;
};

TEST(ObjectMenuTest, EachChoiceChangesItsFieldAloneAndEveryCloseRedraws)
{
	const ChoiceCase cases[] = {
	    {"White", "Down Return", 0, 1, 0},
	    {"Transparent", "Down Down Down Down Down Down Down Down Return", 0, 4, 2},
	    {"dismissed", "Escape", 0, 4, 0},
	    {"Green, clicked", "", 4, 5, 0},
	};
	withTile([&](PickingWindow& window, GLObject* tile) {
		for (const ChoiceCase& c : cases) {
			SCOPED_TRACE(c.how);
			tile->color = 4;
			tile->solidity = 0;
			ASSERT_TRUE(window.window.waitUntilIdle());
			const int frames = window.view->frameCount();
			const BPoint corner = window.onScreen(kCentre);
			const MenuPicture picture = openMenu(window, kCentre);
			if (c.keys.empty()) {
				ASSERT_GT(picture.lines.size(), size_t(c.line));
				const Rows& line = picture.lines[c.line];
				Xdo("mousemove " + std::to_string(int(corner.x) + 50) + " " +
				    std::to_string((line.from + line.to) / 2) + " click 1");
			} else {
				Xdo("key " + c.keys);
			}
			ASSERT_TRUE(window.window.sync());
			EXPECT_EQ(tile->color, c.color);
			EXPECT_EQ(tile->solidity, c.solidity);
			EXPECT_TRUE(window.view->waitForFrames(frames + 1)) << "no frame after the menu";
			window.release(kCentre);
		}
	});
}

} // namespace
