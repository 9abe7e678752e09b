// DeferredIcon: gives the application its icon once its first window is on
// screen. Finding the icon in the theme and drawing it at the sizes the
// desktop asks for takes 10 to 20 ms of the GUI thread, which until then
// makes the first window and its views for the application's thread: done
// earlier, it would hold up the first frame. GUI thread only.
#ifndef _KIT_DEFERRED_ICON_H
#define _KIT_DEFERRED_ICON_H

#include <QObject>
#include <QString>

class QIcon;

namespace BPrivate {

class DeferredIcon : public QObject
{
public:
	// Watches the application's events from now on, until the icon is set.
	explicit DeferredIcon(const QString& name);
	~DeferredIcon() override;

protected:
	bool eventFilter(QObject* watched, QEvent* event) override;

private:
	static QIcon Find(const QString& name);

	const QString fName;
	bool fQueued;
};

} // namespace BPrivate

#endif
