// turning-triangle: the kit's example, a window whose OpenGL view is drawn
// from a thread of its own. Quit it from its File menu or its close box.
#include "TriangleWindow.h"

#include <Application.h>

int main()
{
	BApplication application("application/x-vnd.Whorlex-TurningTriangle");
	(new TriangleWindow(BRect(5, 25, 300, 315)))->Show();
	application.Run();
	return 0;
}
