// The kit-private questions of KitTesting.h, answered by the menus' and the
// alerts' peers.
#include <KitTesting.h>

#include "AlertPeer.h"
#include "GuiThread.h"
#include "MenuPeer.h"

#include <Menu.h>
#include <MenuItem.h>

#include <QApplication>

namespace BPrivate {

namespace {

// What the item's native entry answers, or the answer's default for an item
// in no menu.
template <typename Answer>
Answer AskNative(const BMenuItem* item, Answer (MenuPeer::*question)(int32) const)
{
	BMenu* menu = item != nullptr ? item->Menu() : nullptr;
	if (menu == nullptr)
		return Answer();
	return (menu->Peer()->*question)(menu->IndexOf(const_cast<BMenuItem*>(item)));
}

} // namespace

bool native_item_checked(const BMenuItem* item)
{
	return AskNative(item, &MenuPeer::NativeChecked);
}

bool native_item_radio(const BMenuItem* item)
{
	return AskNative(item, &MenuPeer::NativeRadio);
}

std::string native_item_text(const BMenuItem* item)
{
	return AskNative(item, &MenuPeer::NativeText);
}

std::string native_item_shortcut(const BMenuItem* item)
{
	return AskNative(item, &MenuPeer::NativeShortcut);
}

bool native_popup_open()
{
	bool open = false;
	GuiThread::Call([&] { open = QApplication::activePopupWidget() != nullptr; });
	return open;
}

std::vector<std::string> native_alert_texts()
{
	return AlertPeer::ShownTexts();
}

bool native_alert_press(int32 index)
{
	return AlertPeer::Press(index);
}

} // namespace BPrivate
