// TriangleWindow: see TriangleWindow.h.
#include "TriangleWindow.h"

#include "TriangleView.h"

#include <Application.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>

// Builds a menu bar with the view below it and hands direct-connection reports on to that view.
// Closing the window and choosing Quit both send B_QUIT_REQUESTED to be_app.
TriangleWindow::TriangleWindow(BRect frame)
    : BDirectWindow(frame, "Turning triangle", B_TITLED_WINDOW, 0), fView(nullptr)
{
	Lock();
	BRect barFrame = Bounds();
	barFrame.bottom = barFrame.top + 14;
	BMenuBar* menuBar = new BMenuBar(barFrame, "menu bar");
	BMenu* fileMenu = new BMenu("File");
	BMenuItem* quitItem = new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED), 'Q');
	quitItem->SetTarget(be_app);
	fileMenu->AddItem(quitItem);
	menuBar->AddItem(fileMenu);
	AddChild(menuBar);
	menuBar->ResizeToPreferred();

	BRect viewFrame = Bounds();
	// The bar's 14 is only a starting height. The view's top comes from the bar's final bottom
	// edge, so ResizeToPreferred must run first.
	viewFrame.top = menuBar->Frame().bottom + 1;
	fView = new TriangleView(viewFrame);
	AddChild(fView);
	Unlock();
}

bool TriangleWindow::QuitRequested()
{
	fView->EnableDirectMode(false);
	be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}

void TriangleWindow::DirectConnected(direct_buffer_info* info)
{
	fView->DirectConnected(info);
	fView->EnableDirectMode(true);
}
