// DirectWindow.h: a window that tells its views when their area on screen
// starts, changes or stops being visible, so they may draw to it directly,
// and that may fill the whole screen.
#ifndef _DIRECT_WINDOW_H
#define _DIRECT_WINDOW_H

#include <Window.h>

enum direct_buffer_state : uint32 {
	B_DIRECT_MODE_MASK = 15,
	B_DIRECT_START = 0,
	B_DIRECT_STOP = 1,
	B_DIRECT_MODIFY = 2,
	B_CLIPPING_MODIFIED = 16,
	B_BUFFER_RESIZED = 32,
	B_BUFFER_MOVED = 64,
	B_BUFFER_RESET = 128,
};

struct clipping_rect
{
	int32 left;
	int32 top;
	int32 right;
	int32 bottom;
};

struct direct_buffer_info
{
	direct_buffer_state buffer_state;
	clipping_rect window_bounds; // the content area on screen
	clipping_rect clip_bounds;
	uint32 clip_list_count;
	clipping_rect clip_list[1];
};

class BDirectWindow : public BWindow
{
public:
	BDirectWindow(BRect frame, const char* title, window_type type, uint32 flags,
	              uint32 workspace = B_CURRENT_WORKSPACE);
	virtual ~BDirectWindow();

	// Called on the window's thread when the visible area starts (the window is
	// shown), changes (moved, resized, uncovered) or stops (hidden, closing).
	virtual void DirectConnected(direct_buffer_info* info);

	// The window fills the screen, without a frame, or goes back to its own
	// place and size. Any thread. The size limits do not hold while it
	// fills the screen. The kit's F11 key does the same, and Escape leaves.
	status_t SetFullScreen(bool enable);
	// With the window locked: as last asked, or as the desktop last said.
	bool IsFullScreen() const;

	void DispatchMessage(BMessage* message, BHandler* handler) override;

private:
	void ConnectionChanged(BMessage* message);

	bool fConnected; // DirectConnected last reported a visible area; window lock
};

#endif
