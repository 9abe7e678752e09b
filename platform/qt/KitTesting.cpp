// The kit-private questions of KitTesting.h, answered by the menu's peer.
#include <KitTesting.h>

#include "GuiThread.h"
#include "MenuPeer.h"

#include <Menu.h>
#include <MenuItem.h>

#include <QApplication>

namespace BPrivate {

bool native_item_checked(const BMenuItem* item)
{
	BMenu* menu = item != nullptr ? item->Menu() : nullptr;
	return menu != nullptr &&
	       menu->Peer()->NativeChecked(menu->IndexOf(const_cast<BMenuItem*>(item)));
}

std::string native_item_shortcut(const BMenuItem* item)
{
	BMenu* menu = item != nullptr ? item->Menu() : nullptr;
	if (menu == nullptr)
		return std::string();
	return menu->Peer()->NativeShortcut(menu->IndexOf(const_cast<BMenuItem*>(item)));
}

bool native_popup_open()
{
	bool open = false;
	GuiThread::Call([&] { open = QApplication::activePopupWidget() != nullptr; });
	return open;
}

} // namespace BPrivate
