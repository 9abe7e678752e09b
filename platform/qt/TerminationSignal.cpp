// TerminationSignal: see TerminationSignal.h.
#include "TerminationSignal.h"

#include <AppDefs.h>
#include <Application.h>
#include <Message.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

namespace BPrivate {

namespace {

// Made once per process and kept: the handler writes to [1], the GUI
// thread's notifier reads [0].
int sPipe[2] = {-1, -1};

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// What each signal did before Install, given back when the application goes.
struct sigaction sBefore[std::size(kSignals)];

void OnTerminate(int signal)
{
	BApplication::NoteQuitAsked();
	const int saved = errno;
	const char number = char(signal);
	// A full pipe already holds a request; another is not needed then.
	[[maybe_unused]] const ssize_t written = write(sPipe[1], &number, 1);
	errno = saved;
}

// A signal the program was started ignoring stays ignored: nohup ignores
// SIGHUP so that closing the terminal leaves the program running, and a
// shell starts a background job ignoring SIGINT.
void Catch()
{
	struct sigaction action = {};
	action.sa_handler = OnTerminate;
	sigemptyset(&action.sa_mask);
	action.sa_flags = SA_RESTART;
	for (size_t i = 0; i < std::size(kSignals); i++) {
		sigaction(kSignals[i], nullptr, &sBefore[i]);
		if (kSignals[i] == SIGTERM || sBefore[i].sa_handler != SIG_IGN)
			sigaction(kSignals[i], &action, nullptr);
	}
}

void Release()
{
	for (size_t i = 0; i < std::size(kSignals); i++)
		sigaction(kSignals[i], &sBefore[i], nullptr);
}

} // namespace

void TerminationSignal::Install()
{
	if (sPipe[0] < 0 && pipe2(sPipe, O_CLOEXEC | O_NONBLOCK) != 0)
		return;
	QSocketNotifier* notifier =
	    new QSocketNotifier(sPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
	QObject::connect(notifier, &QSocketNotifier::activated, [] {
		// The first signal is the one that stopped the program.
		char numbers[16];
		int32 first = 0;
		for (ssize_t got; (got = read(sPipe[0], numbers, sizeof numbers)) > 0;) {
			if (first == 0)
				first = numbers[0];
		}
		if (be_app == nullptr || first == 0)
			return;
		BMessage request(B_QUIT_REQUESTED);
		request.AddInt32("signal", first);
		be_app->PostMessage(&request);
	});
	QObject::connect(notifier, &QObject::destroyed, Release);
	Catch();
}

} // namespace BPrivate
