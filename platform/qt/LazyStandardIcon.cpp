// LazyStandardIcon: see LazyStandardIcon.h.
#include "LazyStandardIcon.h"

namespace BPrivate {

// Only remembers what to ask for; the style is first asked in Loaded.
LazyStandardIcon::LazyStandardIcon(const QStyle* style, QStyle::StandardPixmap which)
    : fStyle(style), fWhich(which)
{
}

// A style that is gone leaves the icon empty.
const QIcon& LazyStandardIcon::Loaded()
{
	// The optional tells "not asked yet" from "asked, but empty", so a style that is gone or has
	// no such icon is not asked again at each paint.
	if (!fIcon)
		fIcon = fStyle != nullptr ? fStyle->standardIcon(fWhich) : QIcon();
	return *fIcon;
}

void LazyStandardIcon::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                             QIcon::State state)
{
	Loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QPixmap LazyStandardIcon::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
	return Loaded().pixmap(size, mode, state);
}

QSize LazyStandardIcon::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
	return Loaded().actualSize(size, mode, state);
}

QList<QSize> LazyStandardIcon::availableSizes(QIcon::Mode mode, QIcon::State state)
{
	return Loaded().availableSizes(mode, state);
}

QIconEngine* LazyStandardIcon::clone() const
{
	auto* copy = new LazyStandardIcon(fStyle, fWhich);
	// An icon already loaded goes along, so the copy need not ask the style; otherwise the copy
	// loads its own on first use.
	copy->fIcon = fIcon;
	return copy;
}

} // namespace BPrivate
