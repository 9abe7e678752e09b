// PopUpMenu.h: a menu shown at a point, on demand.
#ifndef _POP_UP_MENU_H
#define _POP_UP_MENU_H

#include <Menu.h>

class BPopUpMenu : public BMenu
{
public:
	BPopUpMenu(const char* title, bool radioMode = true, bool autoRename = true,
	           menu_layout layout = B_ITEMS_IN_COLUMN);
	virtual ~BPopUpMenu();

	// Shows the menu at the screen point and, with async false, blocks the
	// calling thread (a window's, never the GUI thread) until an item is chosen
	// or the menu is dismissed. Returns the chosen item or null. With
	// deliversMessage false no message is sent.
	BMenuItem* Go(BPoint where, bool deliversMessage = false, bool openAnyway = false,
	              bool async = false);

private:
	bool fAutoRename;
};

#endif
