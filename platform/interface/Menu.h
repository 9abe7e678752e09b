// Menu.h: a list of items, mirrored in a native menu. Deleting a menu deletes
// its items (and their submenus).
#ifndef _MENU_H
#define _MENU_H

#include <InterfaceDefs.h>
#include <View.h>

#include <vector>

class BMenuItem;

namespace BPrivate {
class MenuPeer;
}

class BMenu : public BView
{
public:
	explicit BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
	virtual ~BMenu();

	bool AddItem(BMenuItem* item);
	bool AddItem(BMenuItem* item, int32 index);
	bool AddItem(BMenu* submenu); // wrapped in an item without a message
	bool AddSeparatorItem();
	BMenuItem* RemoveItem(int32 index); // the caller owns it then
	bool RemoveItem(BMenuItem* item);

	BMenuItem* ItemAt(int32 index) const;
	BMenuItem* FindItem(const char* label) const;
	// The item's position, or -1 for an item not in this menu (null too).
	int32 IndexOf(BMenuItem* item) const;
	int32 IndexOf(BMenu* submenu) const;
	int32 CountItems() const;
	// The item that opens this menu, or null.
	BMenuItem* Superitem() const;
	BMenu* Supermenu() const;
	menu_layout Layout() const;

	// In radio mode the items exclude each other: marking one unmarks the one
	// marked before, choosing one marks it, and the desktop shows its radio
	// indicators. With bySection (the kit's own addition) each run of items
	// between separators is a group of its own, for a menu of several choices.
	void SetRadioMode(bool radio, bool bySection = false);
	bool IsRadioMode() const;

	BPrivate::MenuPeer* Peer() const; // kit-private

protected:
	BMenu(BRect frame, const char* name, uint32 resizingMode, menu_layout layout, bool resizeToFit);

private:
	friend class BMenuItem;
	friend class BPrivate::MenuPeer;

	// The items that exclude item when marked: its group in radio mode.
	std::vector<BMenuItem*> RadioGroupOf(const BMenuItem* item) const;

	std::vector<BMenuItem*> fItems;
	BMenuItem* fSuperitem;
	menu_layout fLayout;
	bool fRadioMode;
	bool fRadioBySection;
	BPrivate::MenuPeer* fPeer;
};

#endif
