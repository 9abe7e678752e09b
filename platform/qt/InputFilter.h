// InputFilter: watches every input event the GUI thread delivers and keeps the
// modifier state up to date, and hands the full-screen keys to their window;
// also says how Qt's buttons and modifiers map to the kit's bits. It never
// consumes an event.
#ifndef _KIT_INPUT_FILTER_H
#define _KIT_INPUT_FILTER_H

#include <SupportDefs.h>

#include <QObject>

namespace BPrivate {

class InputFilter : public QObject
{
public:
	InputFilter();

	static uint32 KitModifiers(Qt::KeyboardModifiers modifiers);
	static uint32 KitButtons(Qt::MouseButtons buttons);

protected:
	bool eventFilter(QObject* watched, QEvent* event) override;

private:
	// F11 asks the window of the key's native window to switch to full
	// screen and back, Escape to leave it.
	static void FullScreenKey(QObject* watched, QEvent* event);
};

} // namespace BPrivate

#endif
