// BMenu: the list of items, which the menu owns; the native menu (MenuPeer)
// mirrors every change. It must never read anything back from the native
// side: the items hold the truth.
#include <Menu.h>

#include "MenuPeer.h"

#include <MenuItem.h>

#include <algorithm>
#include <cstring>

using BPrivate::MenuPeer;

// Keeps an ordered list of owned items and repeats insertions, removals and radio changes in the
// native menu by index, so both lists must stay in step. Items and menus point at each other:
// fSuper names the menu holding an item, fSuperitem the item that opens a menu, and a non-null one
// means already in use. The other forms of AddItem and RemoveItem go through the index forms,
// which update list, back pointer and native menu together.
BMenu::BMenu(const char* name, menu_layout layout)
    : BView(BRect(), name, B_FOLLOW_NONE, 0), fSuperitem(nullptr), fLayout(layout),
      fRadioMode(false), fRadioBySection(false), fPeer(new MenuPeer(name, false))
{
}

// The frame constructor is the menu bar's: a row of menus shown as the
// desktop's bar, placed wherever the view goes.
BMenu::BMenu(BRect frame, const char* name, uint32 resizingMode, menu_layout layout, bool)
    : BView(frame, name, resizingMode, 0), fSuperitem(nullptr), fLayout(layout), fRadioMode(false),
      fRadioBySection(false), fPeer(new MenuPeer(name, layout == B_ITEMS_IN_ROW))
{
	if (layout == B_ITEMS_IN_ROW)
		SetNative(fPeer);
}

BMenu::~BMenu()
{
	for (BMenuItem* item : fItems) {
		// The item must not point back at this half-destroyed menu while it is being deleted.
		item->fSuper = nullptr;
		delete item;
	}
	fItems.clear();
	if (fSuperitem != nullptr)
		fSuperitem->fSubmenu = nullptr;
	// The bar constructor gave the peer to the view, which has to let go of it before the delete.
	SetNative(nullptr);
	delete fPeer;
}

bool BMenu::AddItem(BMenuItem* item)
{
	return AddItem(item, CountItems());
}

bool BMenu::AddItem(BMenuItem* item, int32 index)
{
	// An index equal to the count appends: with 3 items, 0 to 3 are valid. An item already in a
	// menu is refused, as two menus would both delete it.
	if (item == nullptr || item->fSuper != nullptr || index < 0 || index > CountItems())
		return false;
	fItems.insert(fItems.begin() + index, item);
	item->fSuper = this;
	fPeer->InsertItem(
	    index,
	    MenuPeer::ItemState{item, item->fLabel, item->fShortcut, item->fModifiers, item->fMarked,
	                        item->fEnabled, dynamic_cast<BSeparatorItem*>(item) != nullptr,
	                        item->fSubmenu != nullptr ? item->fSubmenu->fPeer : nullptr});
	return true;
}

bool BMenu::AddItem(BMenu* submenu)
{
	if (submenu == nullptr || submenu->fSuperitem != nullptr)
		return false;
	BMenuItem* item = new BMenuItem(submenu);
	if (AddItem(item))
		return true;
	delete item;
	return false;
}

bool BMenu::AddSeparatorItem()
{
	return AddItem(new BSeparatorItem);
}

BMenuItem* BMenu::RemoveItem(int32 index)
{
	if (index < 0 || index >= CountItems())
		return nullptr;
	BMenuItem* item = fItems[index];
	fItems.erase(fItems.begin() + index);
	item->fSuper = nullptr;
	fPeer->RemoveItem(index);
	return item;
}

bool BMenu::RemoveItem(BMenuItem* item)
{
	// An item that is not here gives index -1, which the index form turns down.
	return RemoveItem(IndexOf(item)) != nullptr;
}

BMenuItem* BMenu::ItemAt(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return nullptr;
	return fItems[index];
}

// Searches the submenus too, depth first.
BMenuItem* BMenu::FindItem(const char* label) const
{
	if (label == nullptr)
		return nullptr;
	for (BMenuItem* item : fItems) {
		if (std::strcmp(item->Label(), label) == 0)
			return item;
		if (item->Submenu() != nullptr) {
			if (BMenuItem* found = item->Submenu()->FindItem(label))
				return found;
		}
	}
	return nullptr;
}

int32 BMenu::IndexOf(BMenuItem* item) const
{
	auto found = std::find(fItems.begin(), fItems.end(), item);
	return item == nullptr || found == fItems.end() ? -1
	                                                : static_cast<int32>(found - fItems.begin());
}

int32 BMenu::IndexOf(BMenu* submenu) const
{
	// Items without a submenu have a null Submenu(), so a null argument would match the first of
	// them.
	if (submenu == nullptr)
		return -1;
	auto found = std::find_if(fItems.begin(), fItems.end(),
	                          [submenu](BMenuItem* item) { return item->Submenu() == submenu; });
	return found == fItems.end() ? -1 : static_cast<int32>(found - fItems.begin());
}

int32 BMenu::CountItems() const
{
	return static_cast<int32>(fItems.size());
}

BMenuItem* BMenu::Superitem() const
{
	return fSuperitem;
}

BMenu* BMenu::Supermenu() const
{
	return fSuperitem != nullptr ? fSuperitem->Menu() : nullptr;
}

menu_layout BMenu::Layout() const
{
	return fLayout;
}

void BMenu::SetRadioMode(bool radio, bool bySection)
{
	fRadioMode = radio;
	fRadioBySection = radio && bySection;
	fPeer->SetRadioMode(fRadioMode, fRadioBySection);
}

bool BMenu::IsRadioMode() const
{
	return fRadioMode;
}

// Separators and submenu items never join a group; by section, a separator
// ends one group and starts the next.
std::vector<BMenuItem*> BMenu::RadioGroupOf(const BMenuItem* item) const
{
	std::vector<BMenuItem*> group;
	if (!fRadioMode)
		return group;
	bool holdsItem = false;
	for (BMenuItem* entry : fItems) {
		if (dynamic_cast<BSeparatorItem*>(entry) != nullptr) {
			// By section, with items A, B, separator, C, D: asked for A, the separator returns A
			// and B. Asked for C, it clears A and B, and the end of the list returns C and D.
			if (fRadioBySection && holdsItem)
				return group;
			if (fRadioBySection)
				group.clear();
			continue;
		}
		if (entry->Submenu() != nullptr)
			continue;
		group.push_back(entry);
		holdsItem = holdsItem || entry == item;
	}
	// Empty for an item of another menu, and for a separator or submenu item, which never gets as
	// far as setting holdsItem.
	return holdsItem ? group : std::vector<BMenuItem*>();
}

BPrivate::MenuPeer* BMenu::Peer() const
{
	return fPeer;
}
