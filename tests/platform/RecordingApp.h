// RecordingApp: an application for tests that records the messages it gets
// (on its own thread) and its quit requests.
#ifndef WHORLEX_RECORDINGAPP_H
#define WHORLEX_RECORDINGAPP_H

#include "Recorder.h"

#include <Application.h>

#include <atomic>

struct AppMessage
{
	uint32 what;
	const void* source; // the "source" field, or null
	bool onOwnThread;
};

class RecordingApp : public BApplication
{
public:
	RecordingApp();

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

	Recorder<AppMessage> received;
	std::atomic<int> quitRequests{0};
	// What BApplication::QuitRequested answered, one entry per request.
	Recorder<bool> quitAnswers;
};

#endif
