// ScreenPeer: what the desktop says of a window's screen, for BScreen. It
// waits for the GUI thread, so it is never called there.
#ifndef _KIT_SCREEN_PEER_H
#define _KIT_SCREEN_PEER_H

#include <Rect.h>

namespace BPrivate {

class WindowPeer;

class ScreenPeer
{
public:
	// window may be null: the main screen. Offscreen there is none.
	static void Describe(WindowPeer* window, bool* valid, BRect* frame, float* refreshRate);
};

} // namespace BPrivate

#endif
