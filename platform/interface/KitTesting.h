// KitTesting.h: kit-private questions about what the desktop shows, for tests
// only: each waits for the GUI thread and answers plain values. A program
// never needs them.
#ifndef _KIT_TESTING_H
#define _KIT_TESTING_H

#include <SupportDefs.h>

#include <string>
#include <vector>

class BMenuItem;

namespace BPrivate {

// Whether the item's native entry shows a check mark.
bool native_item_checked(const BMenuItem* item);
// Whether the item's native entry shows the style's radio indicator.
bool native_item_radio(const BMenuItem* item);
// The native entry's text, "&" before the letter Alt opens it with.
std::string native_item_text(const BMenuItem* item);
// The native entry's shortcut as the desktop writes it ("Ctrl+N"), or "".
std::string native_item_shortcut(const BMenuItem* item);
// Whether a popup menu is open on the desktop.
bool native_popup_open();
// The texts of the alerts on screen, oldest first.
std::vector<std::string> native_alert_texts();
// Presses the button of that index on the newest alert on screen; false when
// there is no such alert or button.
bool native_alert_press(int32 index);

} // namespace BPrivate

#endif
