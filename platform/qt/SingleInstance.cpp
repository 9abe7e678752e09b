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
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QString>
#include <QThread>
#include <QTimer>

namespace BPrivate {

namespace {

// The running copy's answer: it brought its windows back (or is about to show
// them), or it is leaving and has none to bring back.
const QByteArray kRaisedAnswer = "raised";
const QByteArray kLeavingAnswer = "leaving";
constexpr int kConnectTimeoutMs = 1000;
constexpr int kWriteTimeoutMs = 1000;
constexpr int kAnswerTimeoutMs = 1000;
constexpr int kLockTimeoutMs = 5000;
// How long the running copy keeps a connection open, whatever it sends: far
// longer than a later copy takes to write its request and read the answer.
constexpr int kConnectionDeadlineMs = 5000;
// How long a later copy waits for a leaving copy to give the name up, and
// how often it looks.
constexpr int kLeavingTimeoutMs = 5000;
constexpr int kLeavingPollMs = 20;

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

QString socketPath(const char* signature)
{
	return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QLatin1Char('/') +
	       fileNameFor(signature);
}

enum class RunningCopy { None, Raised, Leaving };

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
	bool leaving = socket.readLine().chopped(1) == kLeavingAnswer;
	socket.disconnectFromServer();
	return leaving ? RunningCopy::Leaving : RunningCopy::Raised;
}

// A copy that is leaving still holds the name for the last moments of its
// quit: the later copy waits for it to go rather than asking nobody.
RunningCopy askUntilSettled(const QString& path)
{
	QDeadlineTimer deadline(kLeavingTimeoutMs);
	RunningCopy copy = askRunningCopy(path);
	while (copy == RunningCopy::Leaving && !deadline.hasExpired()) {
		QThread::msleep(kLeavingPollMs);
		copy = askRunningCopy(path);
	}
	return copy;
}

} // namespace

struct SingleInstance::Private
{
	std::function<bool(const std::string&)> onRaise;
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
			bool raised = !onRaise || onRaise(std::string(token));
			socket->write((raised ? kRaisedAnswer : kLeavingAnswer) + '\n');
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

SingleInstance::SingleInstance(std::function<bool(const std::string&)> onRaise)
    : fPrivate(std::make_unique<Private>())
{
	fPrivate->onRaise = std::move(onRaise);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::Claim(const char* signature)
{
	QString path = socketPath(signature);
	// A lock left by a copy that died is taken over: QLockFile knows a dead
	// holder by its process id. A live holder that never lets go is not
	// waited for beyond the deadline; the start goes on without the lock.
	QLockFile lock(path + QStringLiteral(".lock"));
	lock.tryLock(kLockTimeoutMs);
	if (askUntilSettled(path) == RunningCopy::Raised)
		return false;
	fPrivate->Listen(path);
	return true;
}

std::string SingleInstance::NameFor(const char* signature)
{
	return socketPath(signature).toStdString();
}

} // namespace BPrivate
