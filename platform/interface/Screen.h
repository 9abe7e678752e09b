// Screen.h: the screen a window is on, as it was when the object was made:
// its frame and, the kit's own, its refresh rate. With no display at all
// (Qt's offscreen platform) there is no screen: IsValid is false.
#ifndef _SCREEN_H
#define _SCREEN_H

#include <Rect.h>

class BWindow;

class BScreen
{
public:
	// The window's screen, or the main one for a window not shown yet or
	// none. Not on the GUI thread: it asks it.
	explicit BScreen(BWindow* window = nullptr);

	bool IsValid() const { return fValid; }
	// In the kit's coordinates (logical pixels).
	BRect Frame() const { return fFrame; }
	// The kit's own: how often the screen shows a new frame, in Hz, as the
	// display tells it; 0 where it does not.
	float RefreshRate() const { return fRefreshRate; }

private:
	bool fValid;
	BRect fFrame;
	float fRefreshRate;
};

#endif
