// InterfaceDefs.h: constants of windows, views, menus and input.
#ifndef _INTERFACE_DEFS_H
#define _INTERFACE_DEFS_H

#include <SupportDefs.h>

enum window_type {
	B_UNTYPED_WINDOW = 0,
	B_TITLED_WINDOW = 1,
	B_MODAL_WINDOW = 3,
	B_DOCUMENT_WINDOW = 11,
	B_BORDERED_WINDOW = 20,
};

enum : uint32 {
	B_CURRENT_WORKSPACE = 0,
	B_ALL_WORKSPACES = 0xffffffff,
};

enum menu_layout {
	B_ITEMS_IN_ROW = 0,
	B_ITEMS_IN_COLUMN,
	B_ITEMS_IN_MATRIX,
};

// Resizing modes of views. Each nibble says what one edge of the view follows
// when the parent resizes: from the most significant, the top edge (1 top,
// 3 bottom), the left edge (2 left, 4 right), the bottom edge (1 top, 3 bottom)
// and the right edge (2 left, 4 right); 5 is the centre, 0 nothing.
enum : uint32 {
	B_FOLLOW_NONE = 0,
	B_FOLLOW_LEFT = 0x0202,
	B_FOLLOW_RIGHT = 0x0404,
	B_FOLLOW_LEFT_RIGHT = 0x0204,
	B_FOLLOW_H_CENTER = 0x0505,
	B_FOLLOW_TOP = 0x1010,
	B_FOLLOW_BOTTOM = 0x3030,
	B_FOLLOW_TOP_BOTTOM = 0x1030,
	B_FOLLOW_V_CENTER = 0x5050,
	B_FOLLOW_ALL_SIDES = 0x1234,
	B_FOLLOW_ALL = 0x1234,
};

// Mouse buttons, in the "buttons" field of mouse messages.
enum : uint32 {
	B_PRIMARY_MOUSE_BUTTON = 0x01,
	B_SECONDARY_MOUSE_BUTTON = 0x02,
	B_TERTIARY_MOUSE_BUTTON = 0x04,
};

// Modifier keys, in modifiers() and the "modifiers" field of input messages.
enum : uint32 {
	B_SHIFT_KEY = 0x00000001,
	B_COMMAND_KEY = 0x00000002, // the menu shortcut key: Ctrl on this desktop
	B_CONTROL_KEY = 0x00000004,
	B_CAPS_LOCK = 0x00000010,
	B_OPTION_KEY = 0x00000040,
	B_MENU_KEY = 0x00000080,
};

// SetMouseEventMask: the events, then the options.
enum : uint32 {
	B_POINTER_EVENTS = 0x00000001,
	B_KEYBOARD_EVENTS = 0x00000002,
};
enum : uint32 {
	B_LOCK_WINDOW_FOCUS = 0x00000001,
	B_SUSPEND_VIEW_FOCUS = 0x00000002,
	B_NO_POINTER_HISTORY = 0x00000004,
};

// The transit code of MouseMoved.
enum : uint32 {
	B_ENTERED_VIEW = 0,
	B_INSIDE_VIEW,
	B_EXITED_VIEW,
	B_OUTSIDE_VIEW,
};

// The modifier keys held right now, as the desktop last reported them.
uint32 modifiers();

// The kit's own: the display the application shows its windows on, "X11" or
// "Wayland" (or the desktop plugin's own name for another); "" before the
// application object exists.
const char* display_platform();

#endif
