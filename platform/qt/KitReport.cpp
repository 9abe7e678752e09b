// KitReport: see KitReport.h. One line per thing, its kind first, the
// geometry (x, y, width, height) next and free text last:
//   window X Y W H TITLE          a top-level window's content area
//   bar X Y W H                   a menu bar in it
//   title X Y W H LABEL           a menu bar's titles, left to right
//   view X Y W H                  a native child view (a GL view's surface)
//   menu X Y W H ACTIVE           an open menu; ACTIVE 1 for the one opened last
//   item X Y W H MARKED LIT SHORTCUT LABEL
//                                 that menu's items, separators left out; "-"
//                                 for no shortcut
//   alert X Y W H TEXT            an open alert box, its text on one line
// The geometry is in the screen's own pixels, as the desktop's tools and
// screenshots see it, also on a scaled screen.
#include "KitReport.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace BPrivate {

namespace {

// A menu text without the marks of its Alt letters.
QString Plain(const QString& text)
{
	QString plain;
	for (qsizetype i = 0; i < text.size(); i++) {
		if (text[i] == QLatin1Char('&') && i + 1 < text.size())
			i++;
		plain += text[i];
	}
	return plain;
}

// A widget's rectangle on screen, in logical pixels, as the screen's pixels.
QString Place(const QWidget* widget, const QRect& rect)
{
	const qreal ratio = widget->devicePixelRatioF();
	auto pixels = [ratio](int logical) { return qRound(logical * ratio); };
	return QStringLiteral("%1 %2 %3 %4")
	    .arg(pixels(rect.x()))
	    .arg(pixels(rect.y()))
	    .arg(pixels(rect.width()))
	    .arg(pixels(rect.height()));
}

QString OnScreen(const QWidget* widget, const QRect& rect)
{
	return Place(widget, QRect(widget->mapToGlobal(rect.topLeft()), rect.size()));
}

void ReportBar(const QMenuBar* bar, QStringList* lines)
{
	*lines << QStringLiteral("bar ") + OnScreen(bar, bar->rect());
	for (QAction* action : bar->actions()) {
		if (action->isVisible())
			*lines << QStringLiteral("title %1 %2")
			              .arg(OnScreen(bar, bar->actionGeometry(action)),
			                   Plain(action->text()));
	}
}

void ReportWindow(const QWidget* window, QStringList* lines)
{
	*lines << QStringLiteral("window %1 %2").arg(Place(window, window->geometry()), window->windowTitle());
	for (const QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
		if (!child->isVisible())
			continue;
		if (auto* bar = qobject_cast<const QMenuBar*>(child))
			ReportBar(bar, lines);
		else if (child->windowHandle() != nullptr || child->inherits("QWindowContainer"))
			*lines << QStringLiteral("view ") + OnScreen(child, child->rect());
	}
}

void ReportMenu(const QMenu* menu, QStringList* lines)
{
	const bool active = QApplication::activePopupWidget() == menu;
	*lines << QStringLiteral("menu %1 %2").arg(Place(menu, menu->geometry())).arg(active ? 1 : 0);
	for (QAction* action : menu->actions()) {
		if (action->isSeparator() || !action->isVisible())
			continue;
		const QString shortcut = action->shortcut().toString();
		*lines << QStringLiteral("item %1 %2 %3 %4 %5")
		              .arg(OnScreen(menu, menu->actionGeometry(action)))
		              .arg(action->isChecked() ? 1 : 0)
		              .arg(menu->activeAction() == action ? 1 : 0)
		              .arg(shortcut.isEmpty() ? QStringLiteral("-") : shortcut,
		                   Plain(action->text()));
	}
}

QByteArray Report()
{
	QStringList lines;
	QList<const QMenu*> menus;
	for (const QWidget* widget : QApplication::topLevelWidgets()) {
		if (!widget->isVisible())
			continue;
		if (auto* menu = qobject_cast<const QMenu*>(widget))
			menus << menu;
		else if (auto* alert = qobject_cast<const QMessageBox*>(widget))
			lines << QStringLiteral("alert %1 %2").arg(Place(alert, alert->geometry()),
			                                          alert->text().simplified());
		else if (widget->windowType() == Qt::Window)
			ReportWindow(widget, &lines);
	}
	for (const QMenu* menu : menus)
		ReportMenu(menu, &lines);
	return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

} // namespace

void KitReport::StartIfAsked()
{
	const char* path = std::getenv("WHORLEX_KIT_REPORT");
	if (path == nullptr || path[0] == '\0')
		return;
	auto* server = new QLocalServer(qApp);
	QLocalServer::removeServer(QString::fromLocal8Bit(path));
	if (!server->listen(QString::fromLocal8Bit(path))) {
		std::fprintf(stderr, "kit: no report at %s: %s\n", path,
		             server->errorString().toLocal8Bit().constData());
		delete server;
		return;
	}
	QObject::connect(server, &QLocalServer::newConnection, server, [server] {
		while (QLocalSocket* socket = server->nextPendingConnection()) {
			QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
			socket->write(Report());
			socket->disconnectFromServer();
		}
	});
}

} // namespace BPrivate
