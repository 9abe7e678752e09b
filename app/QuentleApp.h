// QuentleApp: the application object. It opens the one main window and shows
// it, and hands the arguments it was started with, if any, to a
// CommandLineRun; it must never own the window's lifetime, which the kit ends
// when the window quits.
#ifndef WHORLEX_QUENTLEAPP_H
#define WHORLEX_QUENTLEAPP_H

#include <Application.h>

class CommandLineRun;
class QuentleWindow;

class QuentleApp : public BApplication
{
public:
	explicit QuentleApp(const char* signature);
	~QuentleApp() override;

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;
	// Started with arguments: carries out what they ask.
	void ArgvReceived(int32 argc, char** argv) override;

	// 0, or 1 when what the arguments asked could not be done. Once Run
	// has returned.
	int ExitStatus();

private:
	QuentleWindow* mainWindow;
	CommandLineRun* commandLine; // only with arguments
};

#endif
