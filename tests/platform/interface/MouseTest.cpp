// The pointer on an OpenGL view, with real X input: each button becomes the
// kit's bit in MouseDown, in view coordinates, with the mouse message current;
// a view that asks for pointer events keeps getting them outside itself until
// the release; modifiers() follows the shift key.
#include "DesktopTest.h"
#include "ProbeGLView.h"
#include "ProbeWindow.h"
#include "Recorder.h"

#include <AppDefs.h>
#include <View.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// A plain view beside the probe: where the pointer moved over it.
class MoveLog : public BView
{
public:
	explicit MoveLog(BRect frame) : BView(frame, "moves", B_FOLLOW_NONE, 0) {}
	void MouseMoved(BPoint where, uint32, const BMessage*) override { moves.Add(where); }
	Recorder<BPoint> moves;
};

// The window's content is at (5, 25) on screen; the view fills it, or its
// left part with a MoveLog on the right.
struct MouseFixture
{
	WindowLog log;
	ProbeWindow* window;
	ProbeGLView* view;
	MoveLog* neighbour = nullptr;

	explicit MouseFixture(bool withNeighbour = false)
	{
		window = new ProbeWindow(BRect(5, 25, 300, 315), &log, "Mouse");
		BRect frame = window->Bounds();
		if (withNeighbour) {
			neighbour = new MoveLog(BRect(200, 0, frame.right, frame.bottom));
			frame.right = 199;
		}
		view = new ProbeGLView(frame);
		window->Lock();
		window->AddChild(view);
		if (neighbour != nullptr)
			window->AddChild(neighbour);
		window->Unlock();
		window->Show();
		WaitFor([&] { return log.directStates.Count() > 0; });
	}

	~MouseFixture()
	{
		window->Lock();
		window->Quit();
	}

	std::vector<MouseCall> Calls(uint32 what) const
	{
		std::vector<MouseCall> calls = view->mouse.Values();
		calls.erase(std::remove_if(calls.begin(), calls.end(),
		                           [what](const MouseCall& call) { return call.what != what; }),
		            calls.end());
		return calls;
	}
};

struct ButtonCase
{
	int xButton;
	int32 kitButtons;
};

TEST(MouseTest, EachButtonReachesTheViewInItsCoordinates)
{
	const ButtonCase cases[] = {
	    {1, B_PRIMARY_MOUSE_BUTTON}, {3, B_SECONDARY_MOUSE_BUTTON}, {2, B_TERTIARY_MOUSE_BUTTON}};
	RunWithApplication([&] {
		MouseFixture mouse;
		for (const ButtonCase& c : cases) {
			mouse.view->mouse.Clear();
			Xdo("mousemove 105 125 click " + std::to_string(c.xButton));
			ASSERT_TRUE(WaitFor([&] { return !mouse.Calls(B_MOUSE_UP).empty(); })) << c.xButton;
			std::vector<MouseCall> downs = mouse.Calls(B_MOUSE_DOWN);
			ASSERT_EQ(downs.size(), 1u) << c.xButton;
			EXPECT_EQ(downs[0].where, BPoint(100, 100)) << c.xButton;
			EXPECT_EQ(downs[0].buttons, c.kitButtons) << c.xButton;
			EXPECT_TRUE(downs[0].currentMatches) << c.xButton;
			EXPECT_TRUE(downs[0].onWindowThread) << c.xButton;
			EXPECT_TRUE(downs[0].windowLocked) << c.xButton;
			MouseCall up = mouse.Calls(B_MOUSE_UP)[0];
			EXPECT_EQ(up.buttons, 0) << "the buttons still held: none";
			EXPECT_EQ(up.where, BPoint(100, 100));
		}
	});
}

TEST(MouseTest, HeldPointerEventsFollowTheDragOutside)
{
	RunWithApplication([] {
		MouseFixture mouse(true);
		mouse.view->grabPointer = true;
		Xdo("mousemove 55 75 mousedown 1");
		ASSERT_TRUE(WaitFor([&] { return !mouse.Calls(B_MOUSE_DOWN).empty(); }));
		Xdo("mousemove 150 150 mousemove 420 380 mouseup 1");
		ASSERT_TRUE(WaitFor([&] { return !mouse.Calls(B_MOUSE_UP).empty(); }));

		std::vector<MouseCall> moves = mouse.Calls(B_MOUSE_MOVED);
		ASSERT_FALSE(moves.empty());
		const MouseCall& outside = moves.back();
		EXPECT_EQ(outside.where, BPoint(415, 355)) << "beyond the view, over its neighbour and the window";
		EXPECT_EQ(outside.buttons, B_PRIMARY_MOUSE_BUTTON);
		EXPECT_EQ(outside.transit, uint32(B_EXITED_VIEW));
		EXPECT_EQ(mouse.Calls(B_MOUSE_UP)[0].where, BPoint(415, 355));
		EXPECT_EQ(mouse.neighbour->moves.Count(), 0u) << "the held view had every event";

		// Released, the view no longer hears of the pointer outside it: over
		// its neighbour, the neighbour does.
		mouse.view->mouse.Clear();
		Xdo("mousemove 430 390 mousemove 250 150");
		ASSERT_TRUE(WaitFor([&] { return mouse.neighbour->moves.Count() > 0; }))
		    << "the view still held the pointer";
		EXPECT_EQ(mouse.neighbour->moves.Values().back(), BPoint(45, 125));
		EXPECT_TRUE(mouse.Calls(B_MOUSE_MOVED).empty());
	});
}

TEST(MouseTest, ModifiersFollowTheShiftKey)
{
	RunWithApplication([] {
		MouseFixture mouse;
		Xdo("mousemove 100 100 keydown shift mousemove 110 110");
		ASSERT_TRUE(WaitFor([&] {
			std::vector<MouseCall> moves = mouse.Calls(B_MOUSE_MOVED);
			return !moves.empty() && moves.back().where == BPoint(105, 85);
		}));
		EXPECT_TRUE(mouse.Calls(B_MOUSE_MOVED).back().modifiersNow & B_SHIFT_KEY);
		Xdo("keyup shift mousemove 120 120");
		ASSERT_TRUE(WaitFor([&] {
			std::vector<MouseCall> moves = mouse.Calls(B_MOUSE_MOVED);
			return !moves.empty() && moves.back().where == BPoint(115, 95);
		}));
		EXPECT_FALSE(mouse.Calls(B_MOUSE_MOVED).back().modifiersNow & B_SHIFT_KEY);
		EXPECT_FALSE(modifiers() & B_SHIFT_KEY) << "any thread may ask";
	});
}

} // namespace
