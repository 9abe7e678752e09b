// BPopUpMenu: a menu shown at a point. Go asks the GUI thread to show it and
// waits there; the GUI thread itself never waits for the window.
#include <PopUpMenu.h>

#include "MenuPeer.h"

#include <MenuItem.h>

BPopUpMenu::BPopUpMenu(const char* title, bool radioMode, bool autoRename, menu_layout layout)
    : BMenu(title, layout), fAutoRename(autoRename)
{
	SetRadioMode(radioMode);
}

BPopUpMenu::~BPopUpMenu() = default;

// The desktop has no asynchronous popup, so the menu is shown synchronously
// whatever async says; openAnyway changes nothing either, since the menu is
// always shown until chosen from or closed.
BMenuItem* BPopUpMenu::Go(BPoint where, bool deliversMessage, bool, bool)
{
	BMenuItem* chosen = ItemAt(Peer()->Go(where));
	if (chosen == nullptr)
		return nullptr;
	if (IsRadioMode())
		chosen->SetMarked(true);
	if (deliversMessage)
		chosen->Invoke();
	return chosen;
}
