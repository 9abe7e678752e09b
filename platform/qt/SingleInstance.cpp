// SingleInstance: the claim is a QLocalServer in the user's runtime folder;
// a QLockFile beside it keeps two copies that start at once from both taking
// the name. It must never block on a copy that does not answer: every wait
// here has a deadline. It must never hold more of a connection than one
// request line, nor keep one open longer than a request takes.
#include "SingleInstance.h"

#include "RaiseRequest.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QString>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BPrivate {

namespace {

// The running copy's answer: it brought its windows back, it has shown none
// yet, or it is leaving and has none to bring back.
const QByteArray kRaisedAnswer = "raised";
const QByteArray kNotShownAnswer = "not shown yet";
const QByteArray kLeavingAnswer = "leaving";
constexpr int kConnectTimeoutMs = 1000;
constexpr int kWriteTimeoutMs = 1000;
constexpr int kAnswerTimeoutMs = 1000;
constexpr int kLockTimeoutMs = 5000;
// How long the running copy keeps a connection open, whatever it sends: far
// longer than a later copy takes to write its request and read the answer.
constexpr int kConnectionDeadlineMs = 5000;
// How long a later copy waits for a leaving copy to give the name up, or for
// one still starting to show its window, and how often it asks.
constexpr int kSettleTimeoutMs = 5000;
constexpr int kSettlePollMs = 20;

// The display this copy shows its windows on. The screen number of an X
// display (":0.1") names the same display, so it is dropped.
QByteArray displayKey()
{
	QByteArray x11 = qgetenv("DISPLAY");
	int colon = x11.lastIndexOf(':');
	int dot = x11.lastIndexOf('.');
	if (colon >= 0 && dot > colon)
		x11.truncate(dot);
	return qgetenv("WAYLAND_DISPLAY") + '|' + x11;
}

// A signature holds a slash, which a file name cannot.
QString fileNameFor(const char* signature)
{
	QString name = QString::fromUtf8(signature);
	name.replace(QLatin1Char('/'), QLatin1Char('_'));
	QByteArray display = QCryptographicHash::hash(displayKey(), QCryptographicHash::Sha1);
	return name + QLatin1Char('-') + QString::fromLatin1(display.toHex().left(16));
}

// Without XDG_RUNTIME_DIR, the folder Qt's runtime location falls back to:
// "runtime-USER" in the temporary folder. Another user may have made it
// first, to read or refuse this user's claim: it is used only as a real
// folder of this user's with no access for anyone else, or not at all ("",
// *problem says why).
std::string fallbackFolder(std::string* problem)
{
	const char* temporary = std::getenv("TMPDIR");
	const passwd* user = getpwuid(getuid());
	const std::string folder =
	    std::string(temporary != nullptr && temporary[0] != '\0' ? temporary : "/tmp") +
	    "/runtime-" + (user != nullptr ? user->pw_name : std::to_string(getuid()));
	if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
		*problem = folder + ": " + std::strerror(errno);
		return "";
	}
	struct stat status;
	if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
	    status.st_uid != getuid()) {
		*problem = folder + " is not a folder of this user's own";
		return "";
	}
	// A folder of this user's that others may enter is closed to them first.
	if ((status.st_mode & 0777) != 0700 && chmod(folder.c_str(), 0700) != 0) {
		*problem = folder + " is open to other users";
		return "";
	}
	return folder;
}

// Where claims are made for this user: "" when nowhere safe, *problem then
// says why.
std::string runtimeFolder(std::string* problem)
{
	const char* runtime = std::getenv("XDG_RUNTIME_DIR");
	if (runtime != nullptr && runtime[0] != '\0')
		return runtime;
	return fallbackFolder(problem);
}

// QLocalServer takes a QString: in a folder whose name is no UTF-8 nothing
// can be listened on, and the program runs without the claim, saying so.
QString socketPath(const std::string& folder, const char* signature)
{
	return QFile::decodeName(QByteArray::fromStdString(folder)) + QLatin1Char('/') +
	       fileNameFor(signature);
}

enum class RunningCopy { None, Raised, NotShownYet, Leaving };

// Asks the copy listening at path, if any, to bring its windows back. A copy
// that took the request but gives no answer in time counts as raised: it is
// alive, only busy. One that hangs up without an answer is leaving: its event
// loop had ended, and its name goes with it.
RunningCopy askRunningCopy(const QString& path)
{
	QLocalSocket socket;
	socket.connectToServer(path);
	if (!socket.waitForConnected(kConnectTimeoutMs))
		return RunningCopy::None;
	// The token a launcher gives the program it starts, so that the window
	// it shows may take the focus.
	socket.write(QByteArray::fromStdString(
	    RaiseRequest::Line(qgetenv("XDG_ACTIVATION_TOKEN").toStdString())));
	socket.waitForBytesWritten(kWriteTimeoutMs);
	while (!socket.canReadLine() && socket.waitForReadyRead(kAnswerTimeoutMs)) {
	}
	if (!socket.canReadLine())
		return socket.state() == QLocalSocket::UnconnectedState ? RunningCopy::Leaving
		                                                        : RunningCopy::Raised;
	const QByteArray answer = socket.readLine().chopped(1);
	socket.disconnectFromServer();
	if (answer == kLeavingAnswer)
		return RunningCopy::Leaving;
	return answer == kNotShownAnswer ? RunningCopy::NotShownYet : RunningCopy::Raised;
}

// A copy that is leaving still holds the name for the last moments of its
// quit: the later copy waits for it to go rather than asking nobody. One
// that has not shown its window yet is asked again until it has: only a
// window on screen is one brought back.
RunningCopy askUntilSettled(const QString& path)
{
	QDeadlineTimer deadline(kSettleTimeoutMs);
	RunningCopy copy = askRunningCopy(path);
	while ((copy == RunningCopy::Leaving || copy == RunningCopy::NotShownYet) &&
	       !deadline.hasExpired()) {
		QThread::msleep(kSettlePollMs);
		copy = askRunningCopy(path);
	}
	return copy;
}

const QByteArray& answerFor(SingleInstance::Answer answer)
{
	switch (answer) {
	case SingleInstance::Answer::Raised:
		break;
	case SingleInstance::Answer::NotShownYet:
		return kNotShownAnswer;
	case SingleInstance::Answer::Leaving:
		return kLeavingAnswer;
	}
	return kRaisedAnswer;
}

} // namespace

struct SingleInstance::Private
{
	std::function<Answer(const std::string&)> onRaise;
	std::unique_ptr<QLocalServer> server;

	void Listen(const QString& path);
	void Serve(QLocalSocket* socket);
};

void SingleInstance::Private::Listen(const QString& path)
{
	// Nobody answered, so a socket file left there is a crashed copy's.
	QLocalServer::removeServer(path);
	server = std::make_unique<QLocalServer>();
	server->setSocketOptions(QLocalServer::UserAccessOption);
	if (!server->listen(path)) {
		std::fprintf(stderr, "%s: single launch is off: %s\n", program_invocation_short_name,
		             server->errorString().toLocal8Bit().constData());
		server.reset();
		return;
	}
	QObject::connect(server.get(), &QLocalServer::newConnection, server.get(), [this] {
		while (QLocalSocket* socket = server->nextPendingConnection())
			Serve(socket);
	});
}

// A later copy writes its request and hangs up at once; whatever arrived is
// still read before the socket goes. Anything but one request is dropped
// unanswered, and so is a connection still open at the deadline.
void SingleInstance::Private::Serve(QLocalSocket* socket)
{
	// Qt's own buffer holds no more than the one byte too many either.
	socket->setReadBufferSize(RaiseRequest::kLongestLine + 1);
	auto received = std::make_shared<QByteArray>();
	// Set as the connection is dropped: its socket, being aborted, announces
	// that it is disconnected, and a read of it then would only warn.
	auto dropped = std::make_shared<bool>(false);
	auto drop = [socket, dropped] {
		*dropped = true;
		socket->abort();
	};
	auto readRequest = [this, socket, received, dropped, drop] {
		if (*dropped)
			return;
		// One byte past the longest request is enough to refuse it; with
		// nothing new, what arrived before has had its answer.
		QByteArray more = socket->read(RaiseRequest::kLongestLine + 1 - received->size());
		if (more.isEmpty())
			return;
		received->append(more);
		std::string_view token;
		switch (
		    RaiseRequest::Read(std::string_view(received->constData(), received->size()), &token)) {
		case RaiseRequest::Reading::Incomplete:
			return;
		case RaiseRequest::Reading::Refused:
			drop();
			return;
		case RaiseRequest::Reading::Raise: {
			const Answer answer = onRaise ? onRaise(std::string(token)) : Answer::Raised;
			socket->write(answerFor(answer) + '\n');
			socket->flush();
		}
		}
	};
	QObject::connect(socket, &QLocalSocket::readyRead, socket, readRequest);
	QObject::connect(socket, &QLocalSocket::disconnected, socket, [socket, readRequest] {
		readRequest();
		socket->deleteLater();
	});
	QTimer::singleShot(kConnectionDeadlineMs, socket, drop);
	readRequest();
	if (socket->state() == QLocalSocket::UnconnectedState)
		socket->deleteLater();
}

SingleInstance::SingleInstance(std::function<Answer(const std::string&)> onRaise)
    : fPrivate(std::make_unique<Private>())
{
	fPrivate->onRaise = std::move(onRaise);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::Claim(const char* signature)
{
	std::string problem;
	const std::string folder = runtimeFolder(&problem);
	if (folder.empty()) {
		std::fprintf(stderr,
		             "%s: single launch is off: %s (XDG_RUNTIME_DIR, the folder it is meant "
		             "for, is not set)\n",
		             program_invocation_short_name, problem.c_str());
		return true;
	}
	QString path = socketPath(folder, signature);
	// A lock left by a copy that died is taken over: QLockFile knows a dead
	// holder by its process id. A live holder that never lets go is not
	// waited for beyond the deadline; the start goes on without the lock.
	QLockFile lock(path + QStringLiteral(".lock"));
	lock.tryLock(kLockTimeoutMs);
	switch (askUntilSettled(path)) {
	case RunningCopy::Raised:
		return false;
	case RunningCopy::NotShownYet:
		std::fprintf(stderr,
		             "%s: a copy already running has shown no window in %d seconds: this one "
		             "runs on its own\n",
		             program_invocation_short_name, kSettleTimeoutMs / 1000);
		return true;
	case RunningCopy::None:
	case RunningCopy::Leaving:
		break;
	}
	fPrivate->Listen(path);
	return true;
}

std::string SingleInstance::NameFor(const char* signature)
{
	std::string problem;
	const std::string folder = runtimeFolder(&problem);
	return folder.empty() ? "" : socketPath(folder, signature).toStdString();
}

} // namespace BPrivate
