// MnemonicStyle: see MnemonicStyle.h.
#include "MnemonicStyle.h"

#include "LazyStandardIcon.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

namespace BPrivate {

// An event filter on the whole application follows the Alt key into fAltHeld, and styleHint
// answers the underline hint from that flag. SetAltHeld repaints the menu bars when the flag
// flips, so they ask for the hint again. Hints and icons not handled here go to QProxyStyle. The
// application object must exist before the style is made.
MnemonicStyle::MnemonicStyle() : fAltHeld(false)
{
	qApp->installEventFilter(this);
}

int MnemonicStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const
{
	if (hint == SH_UnderlineShortcut)
		return fAltHeld ? 1 : 0;
	return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QIcon MnemonicStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                  const QWidget* widget) const
{
	if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
		return QIcon(new LazyStandardIcon(baseStyle(), which));
	return QProxyStyle::standardIcon(which, option, widget);
}

// Only looks: every event goes on to its receiver.
bool MnemonicStyle::eventFilter(QObject* watched, QEvent* event)
{
	switch (event->type()) {
	case QEvent::KeyPress:
	case QEvent::KeyRelease: {
		auto* key = static_cast<QKeyEvent*>(event);
		if (key->key() == Qt::Key_Alt)
			SetAltHeld(event->type() == QEvent::KeyPress);
		break;
	}
	// A window that loses the keyboard never hears Alt let go.
	case QEvent::ApplicationDeactivate:
	case QEvent::WindowDeactivate:
		SetAltHeld(false);
		break;
	default:
		break;
	}
	return QProxyStyle::eventFilter(watched, event);
}

void MnemonicStyle::SetAltHeld(bool held)
{
	// Key repeat, and one press filtered again for a further receiver, bring the same value; only
	// a real change pays for the walk over all widgets.
	if (fAltHeld == held)
		return;
	fAltHeld = held;
	for (QWidget* widget : QApplication::allWidgets()) {
		if (qobject_cast<QMenuBar*>(widget) != nullptr)
			widget->update();
	}
}

} // namespace BPrivate
