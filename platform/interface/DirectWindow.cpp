// BDirectWindow: turns the desktop's reports about the window's visible area
// into DirectConnected calls on the window's thread. It never draws.
#include <DirectWindow.h>

#include "WindowPeer.h"

#include <Message.h>

BDirectWindow::BDirectWindow(BRect frame, const char* title, window_type type, uint32 flags,
                             uint32 workspace)
    : BWindow(frame, title, type, flags, workspace), fConnected(false)
{
}

BDirectWindow::~BDirectWindow() = default;

void BDirectWindow::DirectConnected(direct_buffer_info*)
{
}

status_t BDirectWindow::SetFullScreen(bool enable)
{
	if (!Lock())
		return B_ERROR;
	if (enable != fFullScreen) {
		fFullScreen = enable;
		Peer()->SetFullScreen(enable);
	}
	Unlock();
	return B_OK;
}

bool BDirectWindow::IsFullScreen() const
{
	return fFullScreen;
}

void BDirectWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (message == nullptr || (handler != nullptr && handler != this)) {
		BWindow::DispatchMessage(message, handler);
		return;
	}
	switch (message->what) {
	case BPrivate::kMsgDirectConnected:
		ConnectionChanged(message);
		break;
	case BPrivate::kMsgFullScreenKey:
		SetFullScreen(message->FindBool("toggle") && !fFullScreen);
		break;
	default:
		BWindow::DispatchMessage(message, handler);
	}
}

// The visible area is the whole content area: the desktop reports no finer
// clipping than that.
void BDirectWindow::ConnectionChanged(BMessage* message)
{
	uint32 state = static_cast<uint32>(message->FindInt32("state"));
	uint32 mode = state & B_DIRECT_MODE_MASK;
	// A start only means something to a window that was not visible, a change
	// or a stop only to one that was.
	if ((mode == B_DIRECT_START) == fConnected)
		return;
	fConnected = mode != B_DIRECT_STOP;
	BRect frame = Frame();
	clipping_rect bounds = {static_cast<int32>(frame.left), static_cast<int32>(frame.top),
	                        static_cast<int32>(frame.right), static_cast<int32>(frame.bottom)};
	direct_buffer_info info{};
	info.buffer_state = static_cast<direct_buffer_state>(state);
	info.window_bounds = bounds;
	info.clip_bounds = bounds;
	info.clip_list_count = 1;
	info.clip_list[0] = bounds;
	DirectConnected(&info);
}
