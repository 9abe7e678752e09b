// A popup menu opened by a window thread: Go waits for a real choice (a click
// or the keyboard) or a dismissal, returns the item or null, and delivers no
// message.
#include "DesktopTest.h"
#include "Recorder.h"

#include <KitTesting.h>
#include <MenuItem.h>
#include <Message.h>
#include <PopUpMenu.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

constexpr uint32 kOpenPopup = Code("popu");
constexpr uint32 kItemCommand = Code("item");
constexpr uint32 kSentinel = Code("sent");
const BPoint kWhere(60, 80); // on screen

// On kOpenPopup, shows a popup of three items that carry messages aimed at
// the window, and records the index Go answered (-1 for null).
class PopupWindow : public BWindow
{
public:
	PopupWindow() : BWindow(BRect(5, 25, 300, 315), "Popup", B_TITLED_WINDOW, 0) {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != kOpenPopup) {
			received.Add(message->what);
			return;
		}
		BPopUpMenu* menu = new BPopUpMenu("Object", false, false);
		for (const char* label : {"First", "Second", "Third"}) {
			BMenuItem* item = new BMenuItem(label, new BMessage(kItemCommand));
			item->SetTarget(this);
			menu->AddItem(item);
		}
		BMenuItem* chosen = menu->Go(kWhere, false, false, false);
		answers.Add(menu->IndexOf(chosen));
		delete menu;
	}

	Recorder<int32> answers;
	Recorder<uint32> received;
};

struct Answer
{
	const char* how;
	std::string input; // xdotool arguments
	int32 index;
};

TEST(PopUpMenuTest, GoReturnsTheChoiceOrNullAndDeliversNothing)
{
	const Answer answers[] = {
	    {"click on the first item", "mousemove 80 91 click 1", 0},
	    {"keyboard to the second", "key Down Down Return", 1},
	    {"dismissed with Escape", "key Escape", -1},
	};
	RunWithApplication([&] {
		PopupWindow* window = new PopupWindow;
		window->Show();
		for (const Answer& answer : answers) {
			size_t before = window->answers.Count();
			window->PostMessage(kOpenPopup);
			ASSERT_TRUE(WaitFor([] { return BPrivate::native_popup_open(); })) << answer.how;
			Xdo(answer.input);
			ASSERT_TRUE(WaitFor([&] { return window->answers.Count() == before + 1; }))
			    << answer.how;
			EXPECT_EQ(window->answers.Values().back(), answer.index) << answer.how;
			EXPECT_FALSE(BPrivate::native_popup_open()) << answer.how;
		}
		// Anything delivered by the choices would come before the sentinel.
		window->PostMessage(kSentinel);
		ASSERT_TRUE(WaitFor([&] { return window->received.Count() > 0; }));
		EXPECT_EQ(window->received.Values(), std::vector<uint32>{kSentinel});
	});
}

} // namespace
