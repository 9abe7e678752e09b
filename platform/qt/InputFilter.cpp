// InputFilter: see InputFilter.h.
#include "InputFilter.h"

#include "ModifierState.h"
#include "WindowPeer.h"
#include "WindowWidget.h"

#include <InterfaceDefs.h>
#include <Message.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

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
	FullScreenKey(watched, event);
	return QObject::eventFilter(watched, event);
}

// A key reaches the native window that has the focus first and its widget
// after: only the first delivery counts. A key held down counts once.
void InputFilter::FullScreenKey(QObject* watched, QEvent* event)
{
	auto* window = qobject_cast<QWindow*>(watched);
	if (window == nullptr || event->type() != QEvent::KeyPress)
		return;
	auto* key = static_cast<QKeyEvent*>(event);
	const bool toggle = key->key() == Qt::Key_F11;
	if ((!toggle && key->key() != Qt::Key_Escape) || key->isAutoRepeat() ||
	    (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
		return;
	while (window->parent() != nullptr)
		window = window->parent();
	for (QWidget* widget : QApplication::topLevelWidgets()) {
		auto* owner = dynamic_cast<WindowWidget*>(widget);
		if (owner == nullptr || owner->windowHandle() != window)
			continue;
		BMessage request(kMsgFullScreenKey);
		request.AddBool("toggle", toggle);
		owner->Peer()->PostToWindow(request);
		return;
	}
}

} // namespace BPrivate
