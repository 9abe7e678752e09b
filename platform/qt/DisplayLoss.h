// DisplayLoss: the display going away (the X server ending, the Wayland
// compositor ending) ends the program with one line and status 1, whichever
// thread finds out first. Nothing can go on without the display, and no
// other thread may go on with it either: left to themselves, Xlib and Qt call
// exit() from the thread that noticed (the render thread inside its swap, say)
// while the GUI thread was ending too, and the process crashed in the
// destructors they ran at once. So the first thread to notice ends the
// process at once, without running them, and any other that notices after
// it waits for that end.
#ifndef _KIT_DISPLAY_LOSS_H
#define _KIT_DISPLAY_LOSS_H

namespace BPrivate {

class DisplayLoss
{
public:
	// GUI thread, once the QApplication exists (its X connection puts
	// Qt's own handler in place, which this replaces): from now on Xlib's
	// and Qt's news of a broken connection end the program here.
	static void Install();
	// Any thread: prints "<program>: lost the display (why)" once, then ends
	// the process with status 1.
	[[noreturn]] static void End(const char* why);
};

} // namespace BPrivate

#endif
