// TerminationSignal: SIGTERM, the way a desktop asks a program to end (at log
// out, from a task manager, from `kill`), SIGINT (Ctrl+C in the terminal) and
// SIGHUP (the terminal closed) quit the application as its Quit command does:
// be_app is asked to quit, every window closes, and the program ends with
// status 0, its single-launch name given up (a signal the program was started
// ignoring, as nohup ignores SIGHUP, stays ignored). The request carries the signal's
// number as the int32 field "signal", so a program busy with a run of its own
// can say what stopped it. The handler only writes the number to a pipe, the
// one thing it may safely do; the GUI thread reads it and posts the request.
#ifndef _KIT_TERMINATION_SIGNAL_H
#define _KIT_TERMINATION_SIGNAL_H

namespace BPrivate {

class TerminationSignal
{
public:
	// GUI thread, once the QApplication exists: from now until it is deleted,
	// the signals ask be_app to quit; afterwards they end the process as usual.
	static void Install();
};

} // namespace BPrivate

#endif
