// Menus: the item list, Invoke's copy with "source" to the target's looper,
// the native menus mirroring marks and shortcuts, and items chosen with the
// real keyboard from the menu bar.
#include "DesktopTest.h"
#include "Recorder.h"
#include "RecordingApp.h"

#include <KitTesting.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <atomic>
#include <utility>
#include <vector>

namespace {

// Builds menus inside a running application and checks them through the kit's own accessors,
// through the BPrivate functions that read the native menu, and through the commands that real
// input sets off. MenuFixture supplies a window with a menu bar and a CommandView. An invoked item
// posts its message, the view or the window stores it as an Invocation in a Recorder on the
// window's thread, and the test waits for the recorder's count before it reads the entries. Menus
// that belong to a window are changed under that window's lock.
struct Invocation
{
	uint32 what;
	const void* source;
	int32 num;
	bool onWindowThread;
};

// Receives menu commands; with toggle, it flips the mark of the item that
// sent the command, as a program's handler does.
class CommandView : public BView
{
public:
	CommandView() : BView(BRect(0, 30, 50, 80), "commands", B_FOLLOW_NONE, 0) {}

	void MessageReceived(BMessage* message) override
	{
		void* source = nullptr;
		message->FindPointer("source", &source);
		// The thread is compared here because only inside the handler is the current thread the
		// one that delivers.
		received.Add(Invocation{message->what, source, message->FindInt32("num"),
		                        find_thread(nullptr) == Window()->Thread()});
		if (toggle && source != nullptr) {
			BMenuItem* item = static_cast<BMenuItem*>(source);
			item->SetMarked(!item->IsMarked());
		}
	}

	Recorder<Invocation> received;
	// Atomic because the test sets it while the window's thread may be reading it.
	std::atomic<bool> toggle{false};
};

class CommandWindow : public BWindow
{
public:
	CommandWindow() : BWindow(BRect(5, 25, 300, 315), "Menus", B_TITLED_WINDOW, 0) {}

	void MessageReceived(BMessage* message) override
	{
		void* source = nullptr;
		message->FindPointer("source", &source);
		// Commands land here when the item has no target of its own. The thread flag is a
		// constant, so only CommandView's records tell anything about the thread.
		received.Add(Invocation{message->what, source, message->FindInt32("num"), true});
	}

	Recorder<Invocation> received;
};

// A window with a menu bar: "File" holds "New" (Ctrl+N), a separator, "Marked"
// (starts marked) and "Quiet" (no message).
struct MenuFixture
{
	// The fixture deletes none of these: the window holds the bar and the view, the bar holds the
	// menu, and the menu deletes its items.
	CommandWindow* window;
	CommandView* view;
	BMenuBar* bar;
	BMenu* file;
	BMenuItem* newItem;
	BMenuItem* markedItem;
	BMenuItem* quietItem;

	MenuFixture()
	{
		window = new CommandWindow;
		window->Lock();
		bar = new BMenuBar(BRect(0, 0, 295, 14), "bar");
		file = new BMenu("File");
		bar->AddItem(file);
		window->AddChild(bar);
		bar->ResizeToPreferred();
		view = new CommandView;
		window->AddChild(view);
		newItem = new BMenuItem("New", new BMessage(Code("newc")), 'N');
		file->AddItem(newItem);
		// The view is in the window by now, so the target has a looper to post to.
		newItem->SetTarget(view);
		file->AddSeparatorItem();
		markedItem = new BMenuItem("Marked", new BMessage(Code("mark")));
		file->AddItem(markedItem);
		markedItem->SetTarget(view);
		markedItem->SetMarked(true);
		quietItem = new BMenuItem("Quiet", nullptr);
		file->AddItem(quietItem);
		window->Unlock();
	}
};

// Counts its own destruction in a counter of the test, which must therefore outlive the item. This
// shows what was deleted without touching a deleted item.
class Counted : public BMenuItem
{
public:
	Counted(const char* label, std::atomic<int>* deletions)
	    : BMenuItem(label, new BMessage(Code("cntd"))), fDeletions(deletions)
	{
	}
	~Counted() override { (*fDeletions)++; }

private:
	std::atomic<int>* fDeletions;
};

TEST(MenuTest, KeepsItsItemsAndSubmenus)
{
	RunWithApplication([] {
		std::atomic<int> deletions{0};
		BMenu* menu = new BMenu("Lights");
		BMenu* submenu = new BMenu("Upper center");
		EXPECT_TRUE(menu->AddItem(submenu));
		// AddItem wraps a submenu in an item of the parent menu, labelled with the submenu's name
		// and carrying no message.
		BMenuItem* superitem = submenu->Superitem();
		ASSERT_NE(superitem, nullptr);
		EXPECT_STREQ(superitem->Label(), "Upper center");
		EXPECT_EQ(superitem->Message(), nullptr);
		EXPECT_EQ(submenu->Supermenu(), menu);
		Counted* off = new Counted("Off", &deletions);
		submenu->AddItem(off);
		EXPECT_TRUE(submenu->AddSeparatorItem());
		Counted* white = new Counted("White", &deletions);
		submenu->AddItem(white);
		EXPECT_EQ(submenu->CountItems(), 3);
		EXPECT_FALSE(submenu->ItemAt(1)->IsEnabled()) << "a separator is never chosen";
		EXPECT_EQ(submenu->IndexOf(white), 2);
		// The cast chooses the overload for items; a bare nullptr would fit the one for submenus,
		// used below, equally well.
		EXPECT_EQ(submenu->IndexOf(static_cast<BMenuItem*>(nullptr)), -1);
		EXPECT_EQ(menu->IndexOf(white), -1) << "an item of a submenu is not the menu's";
		EXPECT_EQ(menu->IndexOf(submenu), 0);
		// IndexOf looks only at a menu's own list, while FindItem goes down into submenus.
		EXPECT_EQ(menu->FindItem("White"), white) << "found through the submenu";
		EXPECT_EQ(white->Menu(), submenu);
		EXPECT_FALSE(menu->AddItem(white)) << "an item is in one menu only";
		EXPECT_EQ(submenu->ItemAt(3), nullptr);

		EXPECT_EQ(submenu->RemoveItem(0), off);
		EXPECT_EQ(off->Menu(), nullptr);
		// Deletes the submenu and "White" along with it. "Off" was taken out before, so the count
		// is 1 and the test must delete that item itself.
		delete menu;
		EXPECT_EQ(deletions, 1) << "deleting a menu deletes its items, not removed ones";
		delete off;
		EXPECT_EQ(deletions, 2);
	});
}

TEST(MenuTest, InvokePostsACopyWithSourceToTheTargetsLooper)
{
	RecordingApp* app = nullptr;
	RunWithApplication(
	    [&] { return app = new RecordingApp; },
	    [&] {
		    MenuFixture menus;
		    menus.window->Show();
		    BMessage model(Code("cmdx"));
		    model.AddInt32("num", 7);
		    // Each item gets a message of its own, since an item owns the one it is given.
		    BMenuItem* toApp = new BMenuItem("To app", new BMessage(model));
		    BMenuItem* toWindow = new BMenuItem("To window", new BMessage(model));
		    menus.window->Lock();
		    menus.file->AddItem(toApp);
		    toApp->SetTarget(be_app);
		    menus.file->AddItem(toWindow);
		    // B_OK says only that the message was posted. The window is locked here, so its
		    // handlers can run no earlier than Unlock, and the test has to wait for the counts
		    // below.
		    EXPECT_EQ(menus.newItem->Invoke(), B_OK);
		    EXPECT_EQ(toApp->Invoke(), B_OK);
		    EXPECT_EQ(toWindow->Invoke(), B_OK);
		    EXPECT_NE(menus.quietItem->Invoke(), B_OK) << "an item without a message sends none";
		    menus.window->Unlock();

		    ASSERT_TRUE(WaitFor([&] {
			    return menus.view->received.Count() == 1 && app->received.Count() >= 1 &&
			           menus.window->received.Count() == 1;
		    }));
		    Invocation atView = menus.view->received.Values()[0];
		    EXPECT_EQ(atView.what, Code("newc"));
		    EXPECT_EQ(atView.source, menus.newItem);
		    EXPECT_TRUE(atView.onWindowThread);
		    AppMessage atApp = app->received.Values()[0];
		    EXPECT_EQ(atApp.what, Code("cmdx"));
		    EXPECT_EQ(atApp.source, toApp);
		    EXPECT_TRUE(atApp.onOwnThread) << "the application's messages run on its thread";
		    Invocation atWindow = menus.window->received.Values()[0];
		    EXPECT_EQ(atWindow.source, toWindow) << "without a target, the menu's window";
		    EXPECT_EQ(atWindow.num, 7);
		    EXPECT_FALSE(toApp->Message()->HasName("source"))
		        << "the item's own message is left alone";
	    });
}

TEST(MenuTest, NativeMenusMirrorMarksAndShortcuts)
{
	RunWithApplication([] {
		MenuFixture menus;
		EXPECT_TRUE(BPrivate::native_item_checked(menus.markedItem));
		EXPECT_FALSE(BPrivate::native_item_checked(menus.newItem));
		menus.window->Show();
		menus.window->Lock();
		menus.markedItem->SetMarked(false);
		menus.newItem->SetMarked(true);
		menus.window->Unlock();
		EXPECT_FALSE(BPrivate::native_item_checked(menus.markedItem));
		EXPECT_TRUE(BPrivate::native_item_checked(menus.newItem));

		// The menu key, shown as Ctrl, is part of a shortcut even with no modifiers given. A lower
		// case letter is shown as a capital, B_OPTION_KEY appears as Alt, and a shortcut of 0
		// shows nothing.
		struct Case
		{
			char shortcut;
			uint32 modifiers;
			const char* shown;
		} cases[] = {
		    {'N', 0, "Ctrl+N"},
		    {'q', 0, "Ctrl+Q"},
		    {'Z', B_SHIFT_KEY, "Ctrl+Shift+Z"},
		    {'X', B_OPTION_KEY, "Ctrl+Alt+X"},
		    {0, 0, ""},
		};
		menus.window->Lock();
		for (const Case& c : cases) {
			BMenuItem* item = new BMenuItem("Shortcut", nullptr, c.shortcut, c.modifiers);
			menus.file->AddItem(item);
			EXPECT_EQ(BPrivate::native_item_shortcut(item), c.shown);
		}
		menus.window->Unlock();
	});
}

// The menu bar's first title sits at the window's left top; a click opens
// its menu, Down steps through the items (the separator is skipped).
TEST(MenuTest, ChoosingWithTheKeyboardInvokesAndKeepsTheItemsMark)
{
	RunWithApplication([] {
		MenuFixture menus;
		menus.window->Show();
		// The content starts at (5, 25) on screen, so this pixel is (15, 9) in the window, inside
		// the bar. Input sent before the bar is painted could miss the menu.
		ASSERT_TRUE(WaitFor([&] { return ScreenShot::Take().At(20, 34) != Rgb{0, 0, 0}; }));
		menus.window->Lock();
		float barHeight = menus.bar->Bounds().Height();
		menus.window->Unlock();
		EXPECT_GT(barHeight, 14) << "the bar took the native bar's height";

		// The count is the total since the start of the test, as the recorder is not cleared
		// between calls; they must therefore pass 1, 2 and 3 in order.
		auto chooseMarked = [&](size_t count) {
			Xdo("mousemove 25 34 click 1");
			ASSERT_TRUE(WaitFor([] { return BPrivate::native_popup_open(); }));
			Xdo("key Down Down Return");
			ASSERT_TRUE(WaitFor([&] { return menus.view->received.Count() == count; }));
			EXPECT_EQ(menus.view->received.Values().back().source, menus.markedItem);
		};
		// The handler leaves the mark alone: so must the native menu.
		chooseMarked(1);
		EXPECT_TRUE(BPrivate::native_item_checked(menus.markedItem));
		// The handler flips it: the native menu follows the item.
		menus.view->toggle = true;
		chooseMarked(2);
		EXPECT_FALSE(BPrivate::native_item_checked(menus.markedItem));
		chooseMarked(3);
		EXPECT_TRUE(BPrivate::native_item_checked(menus.markedItem));
	});
}

// A radio menu's items exclude each other; by section, each run between
// separators is a group of its own. Separators and submenus never join one.
TEST(MenuTest, RadioItemsExcludeEachOtherInTheirGroup)
{
	RunWithApplication([] {
		struct Case
		{
			const char* label;
			bool bySection;
			// These index the whole item list, separator included: A is 0, B 1, C 3, D 4. By
			// section, marking 0 and then 4 leaves both on, as the separator parts them, while 3
			// and then 4 turns C off.
			int32 marked;
			int32 thenMarked;
			std::vector<bool> after; // items 0, 1, 3, 4 (2 is the separator)
		} cases[] = {
		    {"whole menu, first to last", false, 0, 4, {false, false, false, true}},
		    {"whole menu, last to first", false, 4, 0, {true, false, false, false}},
		    {"whole menu, across the separator", false, 1, 3, {false, false, true, false}},
		    {"by section, the other section stays", true, 0, 4, {true, false, false, true}},
		    {"by section, within one section", true, 3, 4, {false, false, false, true}},
		};
		for (const Case& c : cases) {
			SCOPED_TRACE(c.label);
			BMenu menu("Radio");
			// Set while the menu is empty, so the items must join their group as they are added;
			// the next test sets it on a filled menu.
			menu.SetRadioMode(true, c.bySection);
			for (const char* label : {"A", "B", "", "C", "D"}) {
				if (*label == '\0')
					menu.AddSeparatorItem();
				else
					menu.AddItem(new BMenuItem(label, nullptr));
			}
			menu.AddItem(new BMenu("Sub"));
			menu.ItemAt(c.marked)->SetMarked(true);
			menu.ItemAt(c.thenMarked)->SetMarked(true);
			const int32 items[] = {0, 1, 3, 4};
			for (size_t i = 0; i < 4; i++) {
				BMenuItem* item = menu.ItemAt(items[i]);
				SCOPED_TRACE(item->Label());
				EXPECT_EQ(item->IsMarked(), c.after[i]);
				EXPECT_EQ(BPrivate::native_item_checked(item), c.after[i]);
				EXPECT_TRUE(BPrivate::native_item_radio(item));
			}
			EXPECT_FALSE(BPrivate::native_item_radio(menu.ItemAt(5))) << "the submenu";
		}
		BMenu plain("Plain");
		plain.AddItem(new BMenuItem("Check", nullptr));
		plain.ItemAt(0)->SetMarked(true);
		EXPECT_FALSE(BPrivate::native_item_radio(plain.ItemAt(0))) << "a check box";
	});
}

// Chosen from the desktop's menu, the item is marked and the one marked
// before is not, whichever they were: Qt's own toggling never shows.
TEST(MenuTest, ChoosingARadioItemMarksOnlyIt)
{
	RunWithApplication([] {
		MenuFixture menus;
		menus.window->Lock();
		menus.file->SetRadioMode(true);
		menus.window->Unlock();
		menus.window->Show();
		ASSERT_TRUE(WaitFor([&] { return ScreenShot::Take().At(20, 34) != Rgb{0, 0, 0}; }));
		// Each row chooses an item that is not marked at that time, starting from "Marked", so the
		// wait below cannot be satisfied by an old state. The number of Downs is the item's place
		// without the separator.
		std::vector<std::pair<const char*, BMenuItem*>> choices = {
		    {"key Down Return", menus.newItem},
		    {"key Down Down Down Return", menus.quietItem},
		    {"key Down Down Return", menus.markedItem},
		    {"key Down Return", menus.newItem},
		};
		for (const auto& [keys, chosen] : choices) {
			SCOPED_TRACE(chosen->Label());
			Xdo("mousemove 25 34 click 1");
			ASSERT_TRUE(WaitFor([] { return BPrivate::native_popup_open(); }));
			Xdo(keys);
			// "Quiet" has no message, so the wait is for the mark and not for a received command.
			// The lock is given up between tries, or the window's thread could not do the marking.
			ASSERT_TRUE(WaitFor([&] {
				menus.window->Lock();
				bool marked = chosen->IsMarked();
				menus.window->Unlock();
				return marked;
			}));
			menus.window->Lock();
			for (BMenuItem* item : {menus.newItem, menus.markedItem, menus.quietItem}) {
				EXPECT_EQ(item->IsMarked(), item == chosen) << item->Label();
				EXPECT_EQ(BPrivate::native_item_checked(item), item == chosen) << item->Label();
			}
			menus.window->Unlock();
		}
	});
}

TEST(MenuTest, ShortcutWithTheMenuKeyInvokesTheItem)
{
	RunWithApplication([] {
		MenuFixture menus;
		menus.window->Show();
		ASSERT_TRUE(WaitFor([&] { return ScreenShot::Take().At(20, 34) != Rgb{0, 0, 0}; }));
		// The pointer rests inside the window and no menu is opened, so the command can come only
		// from the key.
		Xdo("mousemove 150 150 key ctrl+n");
		ASSERT_TRUE(WaitFor([&] { return menus.view->received.Count() == 1; }));
		Invocation invocation = menus.view->received.Values()[0];
		EXPECT_EQ(invocation.what, Code("newc"));
		EXPECT_EQ(invocation.source, menus.newItem);
		EXPECT_TRUE(invocation.onWindowThread) << "items are invoked on the window's thread";
	});
}

} // namespace
