// QuentleApp: the application object. It opens the one main window and shows
// it; it must never own the window's lifetime, which the kit ends when the
// window quits.
#ifndef WHORLEX_QUENTLEAPP_H
#define WHORLEX_QUENTLEAPP_H

#include <Application.h>

class QuentleWindow;

class QuentleApp : public BApplication
{
public:
	explicit QuentleApp(const char* signature);
	~QuentleApp() override;

	void MessageReceived(BMessage* message) override;

private:
	QuentleWindow* mainWindow;
};

#endif
