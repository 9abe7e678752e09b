// BMenuBar: a row of menus shown as the desktop's menu bar. Its height is the
// native bar's, which depends on the desktop's font.
#include <MenuBar.h>

#include "MenuPeer.h"

BMenuBar::BMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout layout,
                   bool resizeToFit)
    : BMenu(frame, name, resizingMode, layout, resizeToFit)
{
}

BMenuBar::~BMenuBar() = default;

void BMenuBar::GetPreferredSize(float* width, float* height)
{
	if (width != nullptr)
		*width = Frame().Width();
	if (height != nullptr)
		*height = static_cast<float>(Peer()->PreferredHeight() - 1);
}

void BMenuBar::AttachedToWindow()
{
	BMenu::AttachedToWindow();
}

void BMenuBar::DetachedFromWindow()
{
	BMenu::DetachedFromWindow();
}
