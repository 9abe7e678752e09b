// QuentleWindow: lays out the menu bar, the container view and the OpenGL
// view, builds the menus and keeps the view's direct mode in step with the
// window. It must never handle a menu command: the view (or the application,
// for "Quit") receives them all.
#include "QuentleWindow.h"

#include "ObjectView.h"

#include <Application.h>
#include <GLView.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>

#include <cmath>

namespace {

// The OpenGL view: RGB colour, double-buffered, with a depth buffer.
constexpr uint32 kGLOptions = BGL_RGB | BGL_DOUBLE | BGL_DEPTH;

} // namespace

QuentleWindow::QuentleWindow(BRect frame, const char* title, window_type type, uint32 flags)
    : BDirectWindow(frame, title, type, flags, B_CURRENT_WORKSPACE), objectView(nullptr)
{
	Lock();

	BRect barFrame = Bounds();
	barFrame.bottom = barFrame.top + 14;
	BMenuBar* menuBar = new BMenuBar(barFrame, "main menu", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
	                                 B_ITEMS_IN_ROW, true);
	BMenu* fileMenu = new BMenu("File", B_ITEMS_IN_COLUMN);
	menuBar->AddItem(fileMenu);
	AddChild(menuBar);
	menuBar->ResizeToPreferred();

	BRect containerFrame = Bounds();
	containerFrame.top = menuBar->Bounds().bottom + 1;
	BView* container = new BView(containerFrame, "subview", B_FOLLOW_ALL, 0);
	AddChild(container);

	objectView = new ObjectView(container->Bounds(), "objectView", B_FOLLOW_ALL, kGLOptions);
	container->AddChild(objectView);

	// The menus are filled only now, because nearly every item is aimed at
	// the view.
	FillFileMenu(fileMenu);
	AddOptionsMenu(menuBar);
	AddLightsMenu(menuBar);
	SetSizeLimitsBelow(menuBar);

	Unlock();
}

QuentleWindow::~QuentleWindow() = default;

void QuentleWindow::FillFileMenu(BMenu* fileMenu)
{
	BMenuItem* addItem =
	    new BMenuItem("Add a quentle", new BMessage(ObjectView::kAddModel), 'N', 0);
	fileMenu->AddItem(addItem);
	addItem->SetTarget(objectView);

	fileMenu->AddSeparatorItem();

	BMenuItem* quitItem = new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED), 'Q', 0);
	fileMenu->AddItem(quitItem);
	quitItem->SetTarget(be_app);
}

void QuentleWindow::AddOptionsMenu(BMenuBar* menuBar)
{
	BMenu* optionsMenu = new BMenu("Options", B_ITEMS_IN_COLUMN);
	menuBar->AddItem(optionsMenu);

	// Each mark starts as the flag it shows.
	for (const OptionCommand& option : ObjectView::Options())
		AddViewItem(optionsMenu, option.label, BMessage(option.command),
		            objectView->*option.requested);
}

void QuentleWindow::AddLightsMenu(BMenuBar* menuBar)
{
	BMenu* lightsMenu = new BMenu("Lights", B_ITEMS_IN_COLUMN);
	menuBar->AddItem(lightsMenu);
	for (const LightMenu& light : lightMenus)
		AddLightSubmenu(lightsMenu, light.label, light.number, light.startColour);
}

void QuentleWindow::AddLightSubmenu(BMenu* lightsMenu, const char* label, int32 number,
                                    int32 startColour)
{
	// A light has one colour or none: its entries exclude each other.
	BMenu* submenu = new BMenu(label, B_ITEMS_IN_COLUMN);
	submenu->SetRadioMode(true);
	lightsMenu->AddItem(submenu);
	submenu->Superitem()->SetTarget(objectView);

	// Every entry gets its own copy of this message, "num" first, then
	// "color", which changes from entry to entry.
	BMessage message(ObjectView::kSetLight);
	message.AddInt32("num", number);
	message.AddInt32("color", lightOff);
	AddViewItem(submenu, "Off", message, startColour == lightOff);

	submenu->AddSeparatorItem();

	for (const LightColour& colour : lightColours) {
		message.ReplaceInt32("color", colour.code);
		AddViewItem(submenu, colour.label, message, colour.code == startColour);
	}
}

// An item aimed at the view, with its own copy of the message.
void QuentleWindow::AddViewItem(BMenu* menu, const char* label, const BMessage& message,
                                bool marked)
{
	BMenuItem* item = new BMenuItem(label, new BMessage(message));
	menu->AddItem(item);
	item->SetTarget(objectView);
	item->SetMarked(marked);
}

// The window may shrink to a 32-pixel square of view below the menu bar and
// grow to 1024 pixels either way.
void QuentleWindow::SetSizeLimitsBelow(BMenuBar* menuBar)
{
	BRect barBounds = menuBar->Bounds();
	int32 barHeight = int32(std::ceil(barBounds.bottom - barBounds.top)) + 1;
	SetSizeLimits(32.0f, 1024.0f, float(barHeight + 32), float(barHeight + 1024));
}

void QuentleWindow::MessageReceived(BMessage* message)
{
	BDirectWindow::MessageReceived(message);
}

// Closing the window ends the whole program.
bool QuentleWindow::QuitRequested()
{
	objectView->EnableDirectMode(false);
	be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}

void QuentleWindow::DirectConnected(direct_buffer_info* info)
{
	if (objectView == nullptr)
		return;
	objectView->DirectConnected(info);
	objectView->EnableDirectMode(true);
}
