// BMenuItem: an entry of a menu. It holds its label, mark, shortcut, target
// and message; the native menu is told of every change, never asked.
#include <MenuItem.h>

#include "MenuPeer.h"

#include <Looper.h>
#include <Menu.h>
#include <Message.h>
#include <Window.h>

BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
    : fLabel(label != nullptr ? label : ""), fMessage(message), fSubmenu(nullptr), fSuper(nullptr),
      fTarget(nullptr), fShortcut(shortcut), fModifiers(modifiers), fMarked(false), fEnabled(true)
{
}

// The label is the submenu's name, or empty for a null submenu. The link is set both ways, so the
// submenu can find the item that opens it.
BMenuItem::BMenuItem(BMenu* submenu, BMessage* message)
    : BMenuItem(submenu != nullptr ? submenu->Name() : "", message)
{
	fSubmenu = submenu;
	if (submenu != nullptr)
		submenu->fSuperitem = this;
}

BMenuItem::~BMenuItem()
{
	// Leaves the menu while the message and submenu still exist, so the menu keeps no pointer to a
	// freed item.
	if (fSuper != nullptr)
		fSuper->RemoveItem(this);
	delete fMessage;
	if (fSubmenu != nullptr) {
		// Cut first, so the submenu's destructor finds no link back to this half-destroyed item.
		fSubmenu->fSuperitem = nullptr;
		delete fSubmenu;
	}
}

const char* BMenuItem::Label() const
{
	return fLabel.c_str();
}

BMessage* BMenuItem::Message() const
{
	return fMessage;
}

BMenu* BMenuItem::Submenu() const
{
	return fSubmenu;
}

BMenu* BMenuItem::Menu() const
{
	return fSuper;
}

char BMenuItem::Shortcut(uint32* modifiers) const
{
	if (modifiers != nullptr)
		*modifiers = fModifiers;
	return fShortcut;
}

// In a radio menu the item marked before gives its mark up first.
void BMenuItem::SetMarked(bool marked)
{
	if (marked && fSuper != nullptr) {
		for (BMenuItem* other : fSuper->RadioGroupOf(this)) {
			// The nested call passes false and skips this loop, so the recursion stops one level
			// down.
			if (other != this && other->IsMarked())
				other->SetMarked(false);
		}
	}
	fMarked = marked;
	if (fSuper != nullptr)
		fSuper->fPeer->SetMarked(fSuper->IndexOf(this), marked);
}

bool BMenuItem::IsMarked() const
{
	return fMarked;
}

void BMenuItem::SetEnabled(bool enabled)
{
	fEnabled = enabled;
	if (fSuper != nullptr)
		fSuper->fPeer->SetEnabled(fSuper->IndexOf(this), enabled);
}

bool BMenuItem::IsEnabled() const
{
	return fEnabled;
}

status_t BMenuItem::SetTarget(const BHandler* handler, const BLooper* looper)
{
	// A null handler falls back to the looper itself; with both null the target is cleared and
	// Invoke picks the window.
	fTarget = const_cast<BHandler*>(handler != nullptr ? handler : looper);
	return B_OK;
}

BHandler* BMenuItem::Target() const
{
	return fTarget;
}

status_t BMenuItem::Invoke(BMessage* message)
{
	// Marking comes before the message checks, so a radio item without a message is still marked
	// though B_BAD_VALUE is returned.
	if (fSuper != nullptr && fSuper->IsRadioMode() && fSubmenu == nullptr)
		SetMarked(true);
	BMessage* model = message != nullptr ? message : fMessage;
	if (model == nullptr)
		return B_BAD_VALUE;
	BHandler* target = fTarget;
	if (target == nullptr) {
		// No target: the window that shows the menu.
		BMenu* root = fSuper;
		while (root != nullptr && root->Supermenu() != nullptr)
			root = root->Supermenu();
		target = root != nullptr ? root->Window() : nullptr;
	}
	BLooper* looper = target != nullptr ? target->Looper() : nullptr;
	if (looper == nullptr)
		return B_BAD_VALUE;
	// The model stays unchanged and with its owner, so it can be sent again.
	BMessage copy(*model);
	// Replacing an existing "source" avoids a second value under that name, which would leave the
	// old pointer first.
	if (copy.HasName("source"))
		copy.ReplacePointer("source", this);
	else
		copy.AddPointer("source", this);
	return looper->PostMessage(&copy, target);
}

BSeparatorItem::BSeparatorItem() : BMenuItem("", nullptr)
{
	// Names the base version because this class's own SetEnabled does nothing and would leave the
	// item enabled.
	BMenuItem::SetEnabled(false);
}

BSeparatorItem::~BSeparatorItem() = default;

// A separator is never chosen, so it stays disabled.
void BSeparatorItem::SetEnabled(bool)
{
}
