// WarmUp: loads what the first window will need while the GUI thread makes
// it, instead of one after the other on the GUI thread: Qt's font database,
// which the menu bar's first layout reads (fontconfig parses its whole
// configuration then), and on X11 the OpenGL driver, which the view's surface
// loads (Mesa's software driver and its compiler take tens of milliseconds
// to load). The GUI thread later finds the work done, or waits for what is
// left of it on the library's own lock.
//
// Threads: "font warm-up" takes only Qt's font-database lock; "driver
// warm-up" opens an X connection of its own and takes only the dynamic
// loader's and Mesa's locks. Both end by themselves; the destructor joins
// them. They start with the first window, which is what they are for: the
// libraries they load read the environment, so a program that only changes
// its environment after making the application (a test of the launch claim
// does) never has a thread of ours reading it meanwhile, and a second launch,
// which ends with std::exit before any window, starts neither (a thread of
// theirs would run on while the process tears its libraries down, and their
// allocations would be reported as leaks).
#ifndef _KIT_WARM_UP_H
#define _KIT_WARM_UP_H

#include <mutex>
#include <thread>

namespace BPrivate {

class WarmUp
{
public:
	// GUI thread, with the QApplication made. Starts nothing yet.
	WarmUp();
	~WarmUp();

	// Any thread, as a window is made: the first call starts the threads.
	void Begin();

private:
	WarmUp(const WarmUp&) = delete;
	WarmUp& operator=(const WarmUp&) = delete;

	static void LoadFonts();
	static void LoadDriver();

	const bool fOnX11;
	std::once_flag fBegun;
	std::thread fFonts;
	std::thread fDriver;
};

} // namespace BPrivate

#endif
