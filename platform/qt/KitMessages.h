// KitMessages: the codes of the messages the desktop posts to a window's
// thread, with no Qt in sight, so that tests can name them too.
#ifndef _KIT_KIT_MESSAGES_H
#define _KIT_KIT_MESSAGES_H

#include <SupportDefs.h>

namespace BPrivate {

// Messages from the desktop to a window's thread (always for the window
// itself) and to the application; the kit's own, never seen by a program.
enum : uint32 {
	kMsgWindowMoved = 0x5F574D56,       // '_WMV': "where", the content's left top on screen
	kMsgDirectConnected = 0x5F44434E,   // '_DCN': "state", a direct_buffer_state
	kMsgViewExposed = 0x5F564558,       // '_VEX': "be:view", a view to show again
	kMsgViewRescaled = 0x5F565253,      // '_VRS': "be:view", a view whose device pixels changed
	kMsgMenuInvoked = 0x5F4D4956,       // '_MIV': "be:item", the menu item chosen
	kMsgFullScreenKey = 0x5F46534B,     // '_FSK': "toggle", F11 (true) or Escape (false)
	kMsgFullScreenChanged = 0x5F465343, // '_FSC': "full screen", the desktop's state now
};

} // namespace BPrivate

#endif
