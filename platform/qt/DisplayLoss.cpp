// DisplayLoss: see DisplayLoss.h. Qt reports a broken connection with a
// warning, then ends the process itself (exit() on X11, _exit() on Wayland,
// once from each thread that sees it): the warning passes through the
// message handler first, which ends the process there. Xlib reports it to
// its I/O error handler, on whichever thread was waiting for the server.
#include "DisplayLoss.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <X11/Xlib.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace BPrivate {

namespace {

QtMessageHandler sQtHandler = nullptr;

// Qt's own words as it gives up on its connection.
struct Farewell
{
	const char* start;
	const char* why;
};
const Farewell kFarewells[] = {
    {"The X11 connection broke", "the X server's connection broke"},
    {"The Wayland connection broke", "the Wayland compositor's connection broke"},
    {"The Wayland connection experienced a fatal error", "the Wayland connection failed"},
};

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
	if (type == QtWarningMsg) {
		for (const Farewell& farewell : kFarewells) {
			if (message.startsWith(QLatin1String(farewell.start)))
				DisplayLoss::End(farewell.why);
		}
	}
	sQtHandler(type, context, message);
}

int OnXlibFailure(Display*)
{
	DisplayLoss::End("the X server's connection broke");
}

} // namespace

void DisplayLoss::Install()
{
	XSetIOErrorHandler(OnXlibFailure);
	QtMessageHandler previous = qInstallMessageHandler(OnMessage);
	if (previous != OnMessage)
		sQtHandler = previous;
}

void DisplayLoss::End(const char* why)
{
	static std::atomic<bool> ending{false};
	if (ending.exchange(true)) {
		for (;;)
			pause();
	}
	const std::string line =
	    std::string(program_invocation_short_name) + ": lost the display (" + why + ")\n";
	std::fflush(stdout);
	[[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
	_exit(1);
}

} // namespace BPrivate
