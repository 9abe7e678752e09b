// MenuItem.h: one entry of a menu. The item owns its message and, for a
// submenu item, its submenu. The item holds the truth about its label, mark
// and shortcut; the native menu only mirrors it.
#ifndef _MENU_ITEM_H
#define _MENU_ITEM_H

#include <SupportDefs.h>

#include <string>

class BHandler;
class BLooper;
class BMenu;
class BMessage;

namespace BPrivate {
class MenuPeer;
}

class BMenuItem
{
public:
	// The shortcut is a character; modifiers 0 stand for the menu shortcut key
	// alone (Ctrl here), other modifiers are added to it.
	BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
	explicit BMenuItem(BMenu* submenu, BMessage* message = nullptr);
	virtual ~BMenuItem();

	const char* Label() const;
	BMessage* Message() const;
	BMenu* Submenu() const;
	// The menu that holds this item, or null.
	BMenu* Menu() const;
	char Shortcut(uint32* modifiers = nullptr) const;

	virtual void SetMarked(bool marked);
	bool IsMarked() const;
	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;

	// Messages go to the handler through its own looper. With no target they go
	// to the window that holds the menu.
	status_t SetTarget(const BHandler* handler, const BLooper* looper = nullptr);
	BHandler* Target() const;

	// Posts a copy of the message, with the pointer field "source" naming this
	// item, to the target's looper. Does nothing else for an item without a
	// message. An item of a radio menu is marked first.
	virtual status_t Invoke(BMessage* message = nullptr);

private:
	friend class BMenu;
	friend class BPrivate::MenuPeer;
	BMenuItem(const BMenuItem&) = delete;
	BMenuItem& operator=(const BMenuItem&) = delete;

	std::string fLabel;
	BMessage* fMessage;
	BMenu* fSubmenu;
	BMenu* fSuper;
	BHandler* fTarget;
	char fShortcut;
	uint32 fModifiers;
	bool fMarked;
	bool fEnabled;
};

class BSeparatorItem : public BMenuItem
{
public:
	BSeparatorItem();
	virtual ~BSeparatorItem();
	void SetEnabled(bool enabled) override;
};

#endif
