// ProbeWindow: a direct window for tests. What its hooks see goes to a log
// that the test owns, so it can be read after the window has gone. It keeps
// its OpenGL view's direct mode in step, as a program would.
#ifndef WHORLEX_PROBEWINDOW_H
#define WHORLEX_PROBEWINDOW_H

#include "Recorder.h"

#include <DirectWindow.h>
#include <OS.h>

#include <atomic>
#include <utility>

class BGLView;

struct WindowLog
{
	std::atomic<bool> allowQuit{true};
	std::atomic<int> quitRequests{0};
	std::atomic<thread_id> quitRequestThread{-1};
	Recorder<uint32> directStates;
	// "seq" of every message the window received, and whether CurrentMessage
	// was that message.
	Recorder<std::pair<int32, bool>> received;
};

class ProbeWindow : public BDirectWindow
{
public:
	ProbeWindow(BRect frame, WindowLog* log, const char* title = "Probe");

	bool QuitRequested() override;
	void DirectConnected(direct_buffer_info* info) override;
	void MessageReceived(BMessage* message) override;

	// Set before Show; its direct mode follows DirectConnected.
	BGLView* glView = nullptr;

private:
	WindowLog* fLog;
};

#endif
