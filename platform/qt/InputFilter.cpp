// InputFilter: see InputFilter.h.
#include "InputFilter.h"

#include "ModifierState.h"

#include <InterfaceDefs.h>

#include <QGuiApplication>
#include <QKeyEvent>

namespace BPrivate {

InputFilter::InputFilter()
{
	desktop_modifiers() = KitModifiers(QGuiApplication::queryKeyboardModifiers());
}

// Ctrl is the menu shortcut key on this desktop, so it is the command key as
// well as the control key.
uint32 InputFilter::KitModifiers(Qt::KeyboardModifiers modifiers)
{
	uint32 bits = 0;
	if (modifiers & Qt::ShiftModifier)
		bits |= B_SHIFT_KEY;
	if (modifiers & Qt::ControlModifier)
		bits |= B_COMMAND_KEY | B_CONTROL_KEY;
	if (modifiers & Qt::AltModifier)
		bits |= B_OPTION_KEY;
	if (modifiers & Qt::MetaModifier)
		bits |= B_MENU_KEY;
	return bits;
}

uint32 InputFilter::KitButtons(Qt::MouseButtons buttons)
{
	uint32 bits = 0;
	if (buttons & Qt::LeftButton)
		bits |= B_PRIMARY_MOUSE_BUTTON;
	if (buttons & Qt::RightButton)
		bits |= B_SECONDARY_MOUSE_BUTTON;
	if (buttons & Qt::MiddleButton)
		bits |= B_TERTIARY_MOUSE_BUTTON;
	return bits;
}

namespace {

bool IsModifierKey(int key)
{
	return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
	       key == Qt::Key_Meta;
}

} // namespace

bool InputFilter::eventFilter(QObject* watched, QEvent* event)
{
	if (!event->isInputEvent())
		return QObject::eventFilter(watched, event);
	// A key event of a modifier key carries the state from before the key
	// changed it, so that state is asked of the display instead.
	Qt::KeyboardModifiers modifiers = static_cast<QInputEvent*>(event)->modifiers();
	if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
		if (IsModifierKey(static_cast<QKeyEvent*>(event)->key()))
			modifiers = QGuiApplication::queryKeyboardModifiers();
	}
	desktop_modifiers() = KitModifiers(modifiers);
	return QObject::eventFilter(watched, event);
}

} // namespace BPrivate
