// QuentleApp: opens the main window at its fixed place on screen. It must
// never delete the window: closing it quits it, and the kit deletes it then.
#include "QuentleApp.h"

#include "CommandLineRun.h"
#include "QuentleWindow.h"
#include "StartOptions.h"

#include <Message.h>

QuentleApp::QuentleApp(const char* signature)
    : BApplication(signature),
      mainWindow(new QuentleWindow(BRect(5, 25, 300, 315), "Whorlex", B_TITLED_WINDOW, 0)),
      commandLine(nullptr)
{
	mainWindow->Show();
}

QuentleApp::~QuentleApp()
{
	delete commandLine;
}

// main has refused arguments that do not parse, so these do.
void QuentleApp::ArgvReceived(int32 argc, char** argv)
{
	StartOptions options;
	if (commandLine != nullptr || !options.Parse(argc, argv))
		return;
	commandLine = new CommandLineRun(options, mainWindow);
	commandLine->Start();
}

int QuentleApp::ExitStatus()
{
	return commandLine != nullptr ? commandLine->ExitStatus() : 0;
}

void QuentleApp::MessageReceived(BMessage* message)
{
	BApplication::MessageReceived(message);
}

// A signal's request to quit names it: a run of the command line's still
// going then says it was stopped by it.
bool QuentleApp::QuitRequested()
{
	int32 signal = 0;
	BMessage* request = CurrentMessage();
	if (commandLine != nullptr && request != nullptr &&
	    request->FindInt32("signal", &signal) == B_OK)
		commandLine->StoppedBy(signal);
	return BApplication::QuitRequested();
}
