// A GL view's presentation gate on its own: a frame goes to the screen only
// while the window is on screen, its surface usable and, on a compositor that
// paces its clients, once the compositor has taken the last frame; a drawing
// thread that waits wakes when it may present, and hears whether the frame it
// drew before is still fit to show.
#include "PresentGate.h"
#include "ThreadSleeps.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

using BPrivate::PresentGate;
using Answer = PresentGate::Answer;

namespace {

enum class Event { kFrameSent, kFrameDue, kOffScreen, kOnScreen, kSurfaceGone, kSurfaceBack, kClosed };

void Apply(PresentGate& gate, Event event)
{
	switch (event) {
	case Event::kFrameSent:
		gate.FrameSent();
		break;
	case Event::kFrameDue:
		gate.FrameDue();
		break;
	case Event::kOffScreen:
	case Event::kOnScreen:
		gate.WindowOnScreen(event == Event::kOnScreen);
		break;
	case Event::kSurfaceGone:
	case Event::kSurfaceBack:
		gate.SurfaceUsable(event == Event::kSurfaceBack);
		break;
	case Event::kClosed:
		gate.Closed();
		break;
	}
}

// A view attached to a window on screen, paced or not.
void OpenOnScreen(PresentGate& gate, bool paced)
{
	gate.Opened(paced);
	gate.WindowOnScreen(true);
}

struct GateCase
{
	const char* name;
	bool paced;
	std::vector<std::pair<Event, Answer>> steps; // each event, then what Ask answers
};

void PrintTo(const GateCase& test, std::ostream* out)
{
	*out << test.name;
}

class PresentGateSteps : public testing::TestWithParam<GateCase>
{
};

TEST_P(PresentGateSteps, AnswersWhetherAFrameMayGoNow)
{
	const GateCase& test = GetParam();
	PresentGate gate;
	OpenOnScreen(gate, test.paced);
	uint32 turns = 0;
	ASSERT_EQ(gate.Ask(&turns), Answer::kPresent) << "the first frame is due at once";
	for (size_t i = 0; i < test.steps.size(); i++) {
		Apply(gate, test.steps[i].first);
		EXPECT_EQ(gate.Ask(&turns), test.steps[i].second) << "after step " << i;
		EXPECT_EQ(gate.MayPresent(), test.steps[i].second == Answer::kPresent) << "after step " << i;
	}
}

INSTANTIATE_TEST_SUITE_P(
    PresentGate, PresentGateSteps,
    testing::Values(
        GateCase{"paced: a frame sent waits for the compositor to take it",
                 true,
                 {{Event::kFrameSent, Answer::kWait},
                  {Event::kFrameSent, Answer::kWait},
                  {Event::kFrameDue, Answer::kPresent}}},
        GateCase{"unpaced: frames go one after another",
                 false,
                 {{Event::kFrameSent, Answer::kPresent}, {Event::kFrameSent, Answer::kPresent}}},
        GateCase{"off screen nothing goes, due or not",
                 false,
                 {{Event::kOffScreen, Answer::kWait},
                  {Event::kFrameDue, Answer::kWait},
                  {Event::kOnScreen, Answer::kPresent}}},
        GateCase{"paced: back on screen, a frame sent before still waits",
                 true,
                 {{Event::kFrameSent, Answer::kWait},
                  {Event::kOffScreen, Answer::kWait},
                  {Event::kOnScreen, Answer::kWait},
                  {Event::kFrameDue, Answer::kPresent}}},
        GateCase{"a surface that goes takes no frame, and made anew owes none",
                 true,
                 {{Event::kFrameSent, Answer::kWait},
                  {Event::kSurfaceGone, Answer::kWait},
                  {Event::kFrameDue, Answer::kWait},
                  {Event::kFrameSent, Answer::kWait},
                  {Event::kSurfaceBack, Answer::kPresent}}},
        GateCase{"once the view has left, a thread skips instead of waiting",
                 false,
                 {{Event::kOffScreen, Answer::kWait}, {Event::kClosed, Answer::kSkip}}}));

TEST(PresentGate, PacedOnlyOnceOpenedSo)
{
	PresentGate gate;
	OpenOnScreen(gate, false);
	EXPECT_FALSE(gate.Paced());
	EXPECT_FALSE(gate.FrameSent()) << "an unpaced surface asks the compositor for nothing";
	gate.Opened(true);
	EXPECT_TRUE(gate.Paced());
	EXPECT_TRUE(gate.FrameSent());
}

// A drawing thread waits until the GUI thread's change lets its frame go;
// Wait says whether the frame it drew before may still be shown.
struct WaitCase
{
	const char* name;
	std::vector<Event> changes; // made while the drawing thread waits
	bool shown;
};

void PrintTo(const WaitCase& test, std::ostream* out)
{
	*out << test.name;
}

class PresentGateWait : public testing::TestWithParam<WaitCase>
{
};

TEST_P(PresentGateWait, WakesTheDrawingThreadAndTellsWhetherItsFrameMayGo)
{
	const WaitCase& test = GetParam();
	PresentGate gate;
	OpenOnScreen(gate, true);
	gate.FrameSent();
	uint32 turns = 0;
	ASSERT_EQ(gate.Ask(&turns), Answer::kWait);
	bool shown = !test.shown;
	bool asleep = false;
	std::thread drawing = startUntilAsleep([&] { shown = gate.Wait(turns); }, &asleep);
	EXPECT_TRUE(asleep) << "the drawing thread did not wait for its frame to be due";
	for (Event change : test.changes)
		Apply(gate, change);
	drawing.join();
	EXPECT_EQ(shown, test.shown);
}

INSTANTIATE_TEST_SUITE_P(
    PresentGate, PresentGateWait,
    testing::Values(
        WaitCase{"the compositor takes the last frame", {Event::kFrameDue}, true},
        WaitCase{"the window went off and on screen meanwhile",
                 {Event::kOffScreen, Event::kOnScreen, Event::kFrameDue},
                 false},
        WaitCase{"the view leaves its window", {Event::kClosed}, false}));

} // namespace
