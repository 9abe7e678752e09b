// MenuPeer: the native mirror of a BMenu: a QMenu, or a QMenuBar for a menu
// bar, with one QAction per item. The BMenu and its items hold the truth;
// every change is queued for the GUI thread in order, and a QAction never
// keeps a check mark of its own making. Choosing an item reports it to the
// window's thread, which invokes it; the GUI thread never touches an item.
#ifndef _KIT_MENU_PEER_H
#define _KIT_MENU_PEER_H

#include "NativeView.h"

#include <Point.h>
#include <SupportDefs.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

class BMenu;
class BMenuItem;

namespace BPrivate {

class MenuPeer : public NativeView
{
public:
	// What the native side needs of an item, copied when it is added.
	struct ItemState
	{
		BMenuItem* item; // only handed back to the window's thread, never used here
		std::string label;
		char shortcut;
		uint32 modifiers;
		bool marked;
		bool enabled;
		bool separator;
		MenuPeer* submenu;
	};

	MenuPeer(const char* title, bool bar);
	~MenuPeer() override;

	// Queued.
	void InsertItem(int32 index, const ItemState& state);
	void RemoveItem(int32 index);
	void SetMarked(int32 index, bool marked);
	void SetEnabled(int32 index, bool enabled);
	// Radio items show the style's radio indicators, one exclusive group per
	// menu, or per run of items between separators with bySection.
	void SetRadioMode(bool radio, bool bySection);

	// These wait for the GUI thread.
	// The bar's preferred height in pixels.
	int32 PreferredHeight() const;
	// Shows the menu at the screen point until an item is chosen or the menu
	// is closed: the index chosen, or -1.
	int32 Go(BPoint where) const;
	// For tests: what the native item shows.
	bool NativeChecked(int32 index) const;
	// Whether the native item draws a radio indicator rather than a check box.
	bool NativeRadio(int32 index) const;
	// The native item's text, with its mnemonic marker ("&File").
	std::string NativeText(int32 index) const;
	std::string NativeShortcut(int32 index) const;

	// For a menu bar, which is a view.
	void Attach(WindowPeer* window) override;
	void Detach() override;
	void SetFrame(BRect frame) override;

private:
	struct Native;
	// What a popup's Go waits for: the GUI thread gives the answer once, the
	// window thread that opened the menu takes it.
	struct PopupAnswer
	{
		void Give(int32 chosen);
		int32 Wait();

		std::mutex mutex; // guards answered and item; taken after nothing else
		std::condition_variable given;
		bool answered = false;
		int32 item = -1;
	};

	std::shared_ptr<Native> fNative; // used on the GUI thread only
};

} // namespace BPrivate

#endif
