// QuentleWindow: the main window, a menu bar over the OpenGL view, and the
// menus that make up the program's whole command vocabulary. It must never
// act on a command itself: every item is aimed at the view, or at the
// application for "Quit".
#ifndef WHORLEX_QUENTLEWINDOW_H
#define WHORLEX_QUENTLEWINDOW_H

#include <DirectWindow.h>

class BMenu;
class BMenuBar;
class ObjectView;

class QuentleWindow : public BDirectWindow
{
public:
	QuentleWindow(BRect frame, const char* title, window_type type, uint32 flags);
	~QuentleWindow() override;

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;
	void DirectConnected(direct_buffer_info* info) override;

private:
	void FillFileMenu(BMenu* fileMenu);
	void AddOptionsMenu(BMenuBar* menuBar);
	void AddLightsMenu(BMenuBar* menuBar);
	void AddLightSubmenu(BMenu* lightsMenu, const char* label, int32 number, int32 startColour);
	void AddViewItem(BMenu* menu, const char* label, const BMessage& message, bool marked);
	void SetSizeLimitsBelow(BMenuBar* menuBar);

	ObjectView* objectView;
};

#endif
