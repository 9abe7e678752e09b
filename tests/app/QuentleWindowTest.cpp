// QuentleWindowTest: the program's own start-up, in-process. QuentleApp opens
// the main window exactly as the real program does; the tests then look at
// the window, its views and its menus under the window's lock, from a thread
// of their own, while the main thread runs the application's event loop as
// it does in the program.
#include "ObjectView.h"
#include "QuentleApp.h"

#include <AppDefs.h>
#include <Application.h>
#include <KitTesting.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

// Locks the main window for the length of a test.
class MainWindow : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_EQ(be_app->CountWindows(), 1);
		window = be_app->WindowAt(0);
		ASSERT_NE(window, nullptr);
		ASSERT_TRUE(window->Lock());
		menuBar = dynamic_cast<BMenuBar*>(window->FindView("main menu"));
		ASSERT_NE(menuBar, nullptr);
		container = window->FindView("subview");
		ASSERT_NE(container, nullptr);
		ASSERT_EQ(container->CountChildren(), 1);
		view = dynamic_cast<ObjectView*>(container->ChildAt(0));
		ASSERT_NE(view, nullptr);
	}

	void TearDown() override
	{
		if (window != nullptr)
			window->Unlock();
	}

	BMenu* TopMenu(const char* label) const
	{
		BMenuItem* item = menuBar->FindItem(label);
		return item != nullptr ? item->Submenu() : nullptr;
	}

	BWindow* window = nullptr;
	BMenuBar* menuBar = nullptr;
	BView* container = nullptr;
	ObjectView* view = nullptr;
};

using MainWindowLayout = MainWindow;

TEST_F(MainWindowLayout, OpensTitledAtItsPlaceOnScreen)
{
	EXPECT_STREQ(window->Title(), "Whorlex");
	EXPECT_EQ(window->Frame(), BRect(5, 25, 300, 315));
	EXPECT_FALSE(window->IsHidden());
}

TEST_F(MainWindowLayout, MenuBarOverContainerOverObjectView)
{
	ASSERT_EQ(window->CountChildren(), 2);
	EXPECT_EQ(window->ChildAt(0), menuBar);
	EXPECT_EQ(window->ChildAt(1), container);

	BRect bounds = window->Bounds();
	BRect bar = menuBar->Frame();
	float preferredWidth, preferredHeight;
	menuBar->GetPreferredSize(&preferredWidth, &preferredHeight);
	EXPECT_EQ(bar.top, 0);
	EXPECT_EQ(bar.left, 0);
	EXPECT_EQ(bar.Height(), preferredHeight);
	EXPECT_EQ(menuBar->ResizingMode(), uint32(B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP));
	EXPECT_EQ(menuBar->Layout(), B_ITEMS_IN_ROW);

	EXPECT_EQ(container->Frame(), BRect(0, bar.bottom + 1, bounds.right, bounds.bottom));
	EXPECT_EQ(container->ResizingMode(), uint32(B_FOLLOW_ALL));
	EXPECT_EQ(container->Flags(), 0u);

	EXPECT_STREQ(view->Name(), "objectView");
	EXPECT_EQ(view->Frame(), container->Bounds());
	EXPECT_EQ(view->ResizingMode(), uint32(B_FOLLOW_ALL));
}

TEST_F(MainWindowLayout, SizeLimitsLeaveRoomForTheMenuBar)
{
	BRect bar = menuBar->Bounds();
	float barHeight = std::ceil(bar.bottom - bar.top) + 1;
	float minWidth, maxWidth, minHeight, maxHeight;
	window->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
	EXPECT_EQ(minWidth, 32);
	EXPECT_EQ(maxWidth, 1024);
	EXPECT_EQ(minHeight, barHeight + 32);
	EXPECT_EQ(maxHeight, barHeight + 1024);
}

// Whatever the new size, within the limits: the menu bar keeps its height
// and spans the width, the container and the view follow all four edges.
// The last size is the one the window opens with, for the tests after it.
TEST_F(MainWindowLayout, ViewsFollowTheWindowsEdges)
{
	const float barHeight = menuBar->Frame().Height();
	const struct
	{
		float width;
		float height;
	} kSizes[] = {{600, 500}, {32, barHeight + 1 + 32}, {1024, barHeight + 1 + 1024}, {295, 290}};
	for (const auto& size : kSizes) {
		SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
		window->ResizeTo(size.width, size.height);
		BRect bounds = window->Bounds();
		ASSERT_EQ(bounds, BRect(0, 0, size.width, size.height));
		EXPECT_EQ(menuBar->Frame(), BRect(0, 0, size.width, barHeight));
		EXPECT_EQ(container->Frame(), BRect(0, barHeight + 1, size.width, size.height));
		EXPECT_EQ(view->Frame(), container->Bounds());
	}
}

// One expected entry of a menu: a separator has no label.
struct Entry
{
	const char* label;
	uint32 command = 0;
	char shortcut = 0;
	bool marked = false;
	int32 light = 0;            // "num" of a light entry
	int32 color = -1;           // "color" of a light entry
	BHandler* target = nullptr; // null: the view
};

const Entry kSeparator = {nullptr};

using MainWindowMenus = MainWindow;

// Compares a menu with its expected entries, item by item, the target of
// each item with a message included.
void ExpectMenu(BMenu* menu, const std::vector<Entry>& expected, BHandler* view)
{
	ASSERT_NE(menu, nullptr);
	EXPECT_EQ(menu->Layout(), B_ITEMS_IN_COLUMN);
	ASSERT_EQ(menu->CountItems(), int32(expected.size())) << menu->Name();
	for (size_t i = 0; i < expected.size(); i++) {
		const Entry& entry = expected[i];
		BMenuItem* item = menu->ItemAt(int32(i));
		SCOPED_TRACE(std::string(menu->Name()) + " item " + std::to_string(i));
		if (entry.label == nullptr) {
			EXPECT_NE(dynamic_cast<BSeparatorItem*>(item), nullptr);
			continue;
		}
		EXPECT_STREQ(item->Label(), entry.label);
		uint32 modifiers = 0xffff;
		EXPECT_EQ(item->Shortcut(&modifiers), entry.shortcut);
		EXPECT_EQ(modifiers, 0u);
		EXPECT_EQ(item->IsMarked(), entry.marked);
		ASSERT_NE(item->Message(), nullptr);
		EXPECT_EQ(item->Message()->what, entry.command);
		EXPECT_EQ(item->Target(), entry.target != nullptr ? entry.target : view);
		if (entry.color >= 0) {
			EXPECT_EQ(item->Message()->CountNames(), 2);
			EXPECT_EQ(item->Message()->FindInt32("num"), entry.light);
			EXPECT_EQ(item->Message()->FindInt32("color"), entry.color);
		} else {
			EXPECT_EQ(item->Message()->CountNames(), 0);
		}
	}
}

TEST_F(MainWindowMenus, BarHoldsFileOptionsLights)
{
	ASSERT_EQ(menuBar->CountItems(), 3);
	const char* titles[] = {"File", "Options", "Lights"};
	for (int32 i = 0; i < 3; i++) {
		BMenuItem* item = menuBar->ItemAt(i);
		EXPECT_STREQ(item->Label(), titles[i]);
		ASSERT_NE(item->Submenu(), nullptr);
		EXPECT_EQ(item->Message(), nullptr);
		// Alt and the first letter open it; the label stays as it is.
		EXPECT_EQ(BPrivate::native_item_text(item), std::string("&") + titles[i]);
	}
}

TEST_F(MainWindowMenus, FileAddsToTheViewAndQuitsTheApplication)
{
	Entry quit = {"Quit", B_QUIT_REQUESTED, 'Q'};
	quit.target = be_app;
	ExpectMenu(TopMenu("File"), {{"Add a quentle", ObjectView::kAddModel, 'N'}, kSeparator, quit},
	           view);
}

TEST_F(MainWindowMenus, OptionsMirrorTheViewsStartFlags)
{
	ExpectMenu(TopMenu("Options"),
	           {
	               {"Perspective", ObjectView::kTogglePerspective, 0, false},
	               {"FPS Display", ObjectView::kToggleFps, 0, true},
	               {"Filled polygons", ObjectView::kToggleFilled, 0, true},
	               {"Lighting", ObjectView::kToggleLighting, 0, true},
	               {"Backface culling", ObjectView::kToggleCulling, 0, true},
	               {"Z-buffered", ObjectView::kToggleZBuffer, 0, true},
	               {"Gouraud shading", ObjectView::kToggleGouraud, 0, true},
	               {"Fog", ObjectView::kToggleFog, 0, false},
	           },
	           view);
	// The marks start in step with the flags they mirror.
	EXPECT_FALSE(view->perspective);
	EXPECT_TRUE(view->showFps);
	EXPECT_FALSE(view->fog);
}

// The seven entries of light n, with the one marked at start.
std::vector<Entry> LightEntries(int32 light, int32 startColor)
{
	auto entry = [&](const char* label, int32 color) {
		return Entry{label, ObjectView::kSetLight, 0, color == startColor, light, color};
	};
	return {entry("Off", 0),  kSeparator,      entry("White", 1), entry("Yellow", 2),
	        entry("Blue", 4), entry("Red", 3), entry("Green", 5)};
}

TEST_F(MainWindowMenus, LightsOpenOneSubmenuPerLight)
{
	BMenu* lights = TopMenu("Lights");
	ASSERT_NE(lights, nullptr);
	struct Light
	{
		const char* label;
		int32 number;
		int32 startColor;
	};
	const Light kLights[] = {{"Upper center", 1, 1}, {"Lower left", 2, 4}, {"Right", 3, 0}};
	ASSERT_EQ(lights->CountItems(), 3);
	for (int32 i = 0; i < 3; i++) {
		const Light& light = kLights[i];
		BMenuItem* item = lights->ItemAt(i);
		SCOPED_TRACE(light.label);
		EXPECT_STREQ(item->Label(), light.label);
		EXPECT_EQ(item->Message(), nullptr);
		EXPECT_EQ(item->Target(), view);
		ExpectMenu(item->Submenu(), LightEntries(light.number, light.startColor), view);
		EXPECT_TRUE(item->Submenu()->IsRadioMode()) << "a light has one colour or none";
		for (int32 entry = 0; entry < item->Submenu()->CountItems(); entry++) {
			BMenuItem* colour = item->Submenu()->ItemAt(entry);
			if (dynamic_cast<BSeparatorItem*>(colour) == nullptr) {
				EXPECT_TRUE(BPrivate::native_item_radio(colour)) << colour->Label();
			}
		}
	}
}

// Whichever entry was marked, the one chosen is then the only one, on the
// item and on the desktop alike.
TEST_F(MainWindowMenus, ChoosingALightColourLeavesExactlyThatOneMarked)
{
	BMenu* right = TopMenu("Right");
	ASSERT_NE(right, nullptr);
	const int32 last = right->CountItems() - 1;
	const int32 choices[] = {last, 0, 2, last, last, 0};
	for (int32 chosen : choices) {
		SCOPED_TRACE("entry " + std::to_string(chosen));
		BMessage message(*right->ItemAt(chosen)->Message());
		message.AddPointer("source", right->ItemAt(chosen));
		view->MessageReceived(&message);
		for (int32 i = 0; i < right->CountItems(); i++) {
			BMenuItem* entry = right->ItemAt(i);
			EXPECT_EQ(entry->IsMarked(), i == chosen) << entry->Label();
			EXPECT_EQ(BPrivate::native_item_checked(entry), i == chosen) << entry->Label();
		}
	}
	BMessage off(*right->ItemAt(0)->Message());
	off.AddPointer("source", right->ItemAt(0));
	view->MessageReceived(&off);
}

} // namespace

// The tests run beside the event loop, as the window's own thread does: the
// main thread is the GUI thread and must stay free to serve the windows.
int main(int argc, char** argv)
{
	::testing::InitGoogleTest(&argc, argv);
	QuentleApp* app = new QuentleApp("application/x-vnd.Norvane-WhorlexWindowTest");
	int result = 1;
	std::thread tests([&] {
		result = RUN_ALL_TESTS();
		be_app->PostMessage(B_QUIT_REQUESTED);
	});
	app->Run();
	tests.join();
	delete app;
	return result;
}
