// ProbeWindow: see ProbeWindow.h.
#include "ProbeWindow.h"

#include <GLView.h>
#include <Message.h>

// Writes what the hooks see to the test's log, and hands direct-connection changes to the GL view
// when one is set.
ProbeWindow::ProbeWindow(BRect frame, WindowLog* log, const char* title)
    : BDirectWindow(frame, title, B_TITLED_WINDOW, 0), fLog(log)
{
}

bool ProbeWindow::QuitRequested()
{
	fLog->quitRequestThread = find_thread(nullptr);
	fLog->quitRequests++;
	return fLog->allowQuit;
}

void ProbeWindow::DirectConnected(direct_buffer_info* info)
{
	fLog->directStates.Add(info->buffer_state);
	if (glView != nullptr) {
		glView->DirectConnected(info);
		// The mask drops flags such as B_BUFFER_RESIZED, so only a stop turns direct mode off.
		glView->EnableDirectMode((info->buffer_state & B_DIRECT_MODE_MASK) != B_DIRECT_STOP);
	}
}

void ProbeWindow::MessageReceived(BMessage* message)
{
	if (message->HasName("seq"))
		fLog->received.Add({message->FindInt32("seq"), CurrentMessage() == message});
	BDirectWindow::MessageReceived(message);
}
