// QuentleApp: opens the main window at its fixed place on screen. It must
// never delete the window: closing it quits it, and the kit deletes it then.
#include "QuentleApp.h"

#include "QuentleWindow.h"

QuentleApp::QuentleApp(const char* signature)
    : BApplication(signature),
      mainWindow(new QuentleWindow(BRect(5, 25, 300, 315), "Whorlex", B_TITLED_WINDOW, 0))
{
	mainWindow->Show();
}

QuentleApp::~QuentleApp() = default;

void QuentleApp::MessageReceived(BMessage* message)
{
	BApplication::MessageReceived(message);
}
