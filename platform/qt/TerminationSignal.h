// TerminationSignal: SIGTERM, the way a desktop asks a program to end (at log
// out, from a task manager, from `kill`), quits the application as its Quit
// command does: be_app is asked to quit, every window closes, and the program
// ends with status 0. The handler only writes a byte to a pipe, the one thing
// it may safely do; the GUI thread reads it and posts the request.
#ifndef _KIT_TERMINATION_SIGNAL_H
#define _KIT_TERMINATION_SIGNAL_H

namespace BPrivate {

class TerminationSignal
{
public:
	// GUI thread, once the QApplication exists: from now until it is deleted,
	// SIGTERM asks be_app to quit; afterwards it ends the process as usual.
	static void Install();
};

} // namespace BPrivate

#endif
