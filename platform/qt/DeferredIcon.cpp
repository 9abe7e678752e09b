// DeferredIcon: see DeferredIcon.h.
#include "DeferredIcon.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QWindow>

namespace BPrivate {

DeferredIcon::DeferredIcon(const QString& name) : fName(name), fQueued(false)
{
	QCoreApplication::instance()->installEventFilter(this);
}

DeferredIcon::~DeferredIcon()
{
	QCoreApplication::instance()->removeEventFilter(this);
}

// The first exposure of a top-level window queues the icon, so it is drawn
// after the window has handled the exposure and its first frame is on its
// way. Qt gives a window that is shown already the new icon too.
bool DeferredIcon::eventFilter(QObject* watched, QEvent* event)
{
	if (fQueued || event->type() != QEvent::Expose)
		return false;
	auto* window = qobject_cast<QWindow*>(watched);
	if (window == nullptr || window->parent() != nullptr || !window->isExposed())
		return false;
	fQueued = true;
	QMetaObject::invokeMethod(
	    this,
	    [this] {
		    QCoreApplication::instance()->removeEventFilter(this);
		    QGuiApplication::setWindowIcon(Find(fName));
	    },
	    Qt::QueuedConnection);
	return false;
}

// The desktop's icon theme knows an installed program's icon; a program run
// from its build tree, or installed where the theme does not look, has it in
// the same place under its own prefix.
QIcon DeferredIcon::Find(const QString& name)
{
	QString beside = QCoreApplication::applicationDirPath() +
	                 QStringLiteral("/../share/icons/hicolor/scalable/apps/") + name +
	                 QStringLiteral(".svg");
	// A program copied elsewhere without its icon goes without one, quietly.
	return QIcon::fromTheme(name, QFile::exists(beside) ? QIcon(beside) : QIcon());
}

} // namespace BPrivate
