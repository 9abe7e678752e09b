// MenuBar.h: the row of menus at the top of a window, shown as the desktop's
// own menu bar. Its preferred height is the native bar's.
#ifndef _MENU_BAR_H
#define _MENU_BAR_H

#include <Menu.h>

class BMenuBar : public BMenu {
public:
	BMenuBar(BRect frame, const char* name,
	         uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
	         menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
	virtual ~BMenuBar();

	void GetPreferredSize(float* width, float* height) override;
	void AttachedToWindow() override;
	void DetachedFromWindow() override;
};

#endif
