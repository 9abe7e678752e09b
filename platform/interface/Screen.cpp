// BScreen: see Screen.h. The desktop's side answers once, on the GUI thread.
#include <Screen.h>

#include "ScreenPeer.h"

#include <Window.h>

BScreen::BScreen(BWindow* window) : fValid(false), fRefreshRate(0)
{
	BPrivate::ScreenPeer::Describe(window != nullptr ? window->Peer() : nullptr, &fValid, &fFrame,
	                               &fRefreshRate);
}
