// AppDefs.h: the message codes that the kit itself sends.
#ifndef _APP_DEFS_H
#define _APP_DEFS_H

#include <SupportDefs.h>

enum : uint32 {
	B_QUIT_REQUESTED = 0x5F515251,   // '_QRQ'
	B_MOUSE_DOWN = 0x5F4D444E,       // '_MDN'
	B_MOUSE_MOVED = 0x5F4D4D56,      // '_MMV'
	B_MOUSE_UP = 0x5F4D5550,         // '_MUP'
	B_PULSE = 0x5F50554C,            // '_PUL'
	B_VIEW_RESIZED = 0x5F565253,     // '_VRS'
	B_WINDOW_RESIZED = 0x5F575253,   // '_WRS'
	B_WINDOW_ACTIVATED = 0x5F41434B, // '_ACT'
	// The arguments the program was started with: "argc" (int32) and "argv"
	// (one string each, the program's own name first).
	B_ARGV_RECEIVED = 0x5F415247, // '_ARG'
};

#endif
