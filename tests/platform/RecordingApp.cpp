// RecordingApp: see RecordingApp.h.
#include "RecordingApp.h"

#include <Message.h>

// Records messages and quit answers around BApplication's own handling.
RecordingApp::RecordingApp() : BApplication("application/x-vnd.Whorlex-KitTest")
{
}

void RecordingApp::MessageReceived(BMessage* message)
{
	void* source = nullptr;
	message->FindPointer("source", &source);
	received.Add(AppMessage{message->what, source, find_thread(nullptr) == Thread()});
	BApplication::MessageReceived(message);
}

bool RecordingApp::QuitRequested()
{
	// Counted before the base class answers, so a test can see the request while a window still
	// holds up the answer.
	quitRequests++;
	bool agreed = BApplication::QuitRequested();
	quitAnswers.Add(agreed);
	return agreed;
}
