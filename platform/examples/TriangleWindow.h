// TriangleWindow: a menu bar with File > Quit over a TriangleView. Closing it
// quits the application.
#ifndef TRIANGLE_WINDOW_H
#define TRIANGLE_WINDOW_H

#include <DirectWindow.h>

class TriangleView;

class TriangleWindow : public BDirectWindow
{
public:
	explicit TriangleWindow(BRect frame);

	bool QuitRequested() override;
	void DirectConnected(direct_buffer_info* info) override;

private:
	TriangleView* fView;
};

#endif
