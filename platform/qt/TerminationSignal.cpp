// TerminationSignal: see TerminationSignal.h.
#include "TerminationSignal.h"

#include <AppDefs.h>
#include <Application.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace BPrivate {

namespace {

// Made once per process and kept: the handler writes to [1], the GUI
// thread's notifier reads [0].
int sPipe[2] = {-1, -1};

void OnTerminate(int)
{
	BApplication::NoteQuitAsked();
	const int saved = errno;
	const char byte = 1;
	// A full pipe already holds a request; the byte is not needed then.
	[[maybe_unused]] const ssize_t written = write(sPipe[1], &byte, 1);
	errno = saved;
}

void Handle(void (*handler)(int))
{
	struct sigaction action = {};
	action.sa_handler = handler;
	sigemptyset(&action.sa_mask);
	action.sa_flags = SA_RESTART;
	sigaction(SIGTERM, &action, nullptr);
}

} // namespace

void TerminationSignal::Install()
{
	if (sPipe[0] < 0 && pipe2(sPipe, O_CLOEXEC | O_NONBLOCK) != 0)
		return;
	QSocketNotifier* notifier =
	    new QSocketNotifier(sPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
	QObject::connect(notifier, &QSocketNotifier::activated, [] {
		char bytes[16];
		while (read(sPipe[0], bytes, sizeof bytes) > 0) {
		}
		if (be_app != nullptr)
			be_app->PostMessage(B_QUIT_REQUESTED);
	});
	QObject::connect(notifier, &QObject::destroyed, [] { Handle(SIG_DFL); });
	Handle(OnTerminate);
}

} // namespace BPrivate
