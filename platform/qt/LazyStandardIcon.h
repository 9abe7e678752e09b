// LazyStandardIcon: one of a style's standard icons, loaded when it is first
// drawn or measured. Qt loads a standard icon's image through every image
// format plugin it has (to find the one that reads it), which takes
// milliseconds; a menu bar asks for its overflow arrow when it is made,
// though the arrow shows only in a window too narrow for its menus. GUI
// thread only.
#ifndef _KIT_LAZY_STANDARD_ICON_H
#define _KIT_LAZY_STANDARD_ICON_H

#include <QIcon>
#include <QIconEngine>
#include <QPointer>
#include <QStyle>

#include <optional>

namespace BPrivate {

class LazyStandardIcon : public QIconEngine
{
public:
	LazyStandardIcon(const QStyle* style, QStyle::StandardPixmap which);

	void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
	           QIcon::State state) override;
	QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
	QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
	QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
	QIconEngine* clone() const override;

private:
	const QIcon& Loaded();

	QPointer<const QStyle> fStyle;
	const QStyle::StandardPixmap fWhich;
	std::optional<QIcon> fIcon;
};

} // namespace BPrivate

#endif
