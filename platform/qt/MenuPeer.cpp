// MenuPeer: see MenuPeer.h. The native objects and the mirror of the marks
// live in Native, which only the GUI thread touches; every task holds it, so
// it outlives the Qt objects it owns.
#include "MenuPeer.h"

#include "AppPeer.h"
#include "GuiThread.h"
#include "WindowPeer.h"
#include "WindowWidget.h"

#include <InterfaceDefs.h>
#include <Message.h>

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace BPrivate {

struct MenuPeer::Native
{
	QPointer<QMenu> menu;
	QPointer<QMenuBar> bar;
	std::vector<QPointer<QAction>> actions; // one per item
	std::vector<bool> marks;                // the items' marks, as last mirrored
	std::vector<bool> owned;                // made here, not a submenu's own action
	bool radio = false;
	bool radioBySection = false;
	std::vector<QActionGroup*> groups; // owned by the widget, remade by Regroup

	QWidget* Widget() const
	{
		return bar != nullptr ? static_cast<QWidget*>(bar) : static_cast<QWidget*>(menu);
	}

	bool Holds(int32 index) const
	{
		return index >= 0 && index < static_cast<int32>(actions.size()) && actions[index];
	}

	int32 IndexOf(const QAction* action) const
	{
		auto found = std::find(actions.begin(), actions.end(), action);
		return found == actions.end() ? -1 : static_cast<int32>(found - actions.begin());
	}

	void Regroup();
	void ShowMark(size_t index);
	void ShowMarks();
};

// Qt draws a radio indicator for a checkable action in an exclusive group,
// so the groups follow the items: remade whenever an item comes or goes.
void MenuPeer::Native::Regroup()
{
	for (QActionGroup* group : groups)
		delete group;
	groups.clear();
	QActionGroup* group = nullptr;
	for (size_t i = 0; radio && i < actions.size(); i++) {
		QAction* action = actions[i];
		if (action == nullptr || !owned[i])
			continue;
		if (action->isSeparator()) {
			if (radioBySection)
				group = nullptr;
			continue;
		}
		if (group == nullptr) {
			group = new QActionGroup(Widget());
			group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
			groups.push_back(group);
		}
		group->addAction(action);
	}
	ShowMarks();
}

// An unmarked plain item is not checkable at all, so the style draws no empty
// check box beside it; a radio item always is, and shows the style's radio.
void MenuPeer::Native::ShowMark(size_t index)
{
	QAction* action = actions[index];
	if (action == nullptr)
		return;
	action->setCheckable(marks[index] || action->actionGroup() != nullptr);
	action->setChecked(marks[index]);
}

// The unmarked first, so an exclusive group never unchecks a marked item.
void MenuPeer::Native::ShowMarks()
{
	for (size_t i = 0; i < actions.size(); i++) {
		if (!marks[i])
			ShowMark(i);
	}
	for (size_t i = 0; i < actions.size(); i++) {
		if (marks[i])
			ShowMark(i);
	}
}

namespace {

QString MenuText(const std::string& label)
{
	return QString::fromStdString(label).replace('&', "&&");
}

// A menu of the bar opens with Alt and its first letter, which the desktop
// underlines; the label itself stays as it is.
QString BarTitle(const std::string& label)
{
	return QLatin1Char('&') + MenuText(label);
}

// The menu shortcut key is Ctrl; the item's modifiers are added to it.
QKeySequence ShortcutFor(char shortcut, uint32 modifiers)
{
	if (shortcut == 0)
		return QKeySequence();
	Qt::KeyboardModifiers keys = Qt::ControlModifier;
	if (modifiers & B_SHIFT_KEY)
		keys |= Qt::ShiftModifier;
	if (modifiers & B_OPTION_KEY)
		keys |= Qt::AltModifier;
	if (modifiers & B_MENU_KEY)
		keys |= Qt::MetaModifier;
	int key = QChar(shortcut).toUpper().unicode();
	return QKeySequence(QKeyCombination(keys, static_cast<Qt::Key>(key)));
}

// The window whose menu bar the action is reached from, through its menus.
WindowWidget* WindowOf(const QAction* action)
{
	for (QObject* holder : action->associatedObjects()) {
		if (auto* bar = qobject_cast<QMenuBar*>(holder))
			return dynamic_cast<WindowWidget*>(bar->window());
		auto* menu = qobject_cast<QMenu*>(holder);
		if (menu != nullptr && menu->menuAction() != action) {
			if (WindowWidget* window = WindowOf(menu->menuAction()))
				return window;
		}
	}
	return nullptr;
}

} // namespace

MenuPeer::MenuPeer(const char* title, bool bar) : fNative(std::make_shared<Native>())
{
	QString text = MenuText(title != nullptr ? title : "");
	GuiThread::Post([native = fNative, text, bar] {
		if (bar)
			native->bar = new QMenuBar;
		else
			native->menu = new QMenu(text);
	});
}

MenuPeer::~MenuPeer()
{
	GuiThread::Post([native = fNative] {
		delete native->bar;
		delete native->menu;
	});
}

void MenuPeer::InsertItem(int32 index, const ItemState& state)
{
	std::shared_ptr<Native> submenu = state.submenu != nullptr ? state.submenu->fNative : nullptr;
	GuiThread::Post([native = fNative, index, state, submenu] {
		QWidget* widget = native->Widget();
		if (widget == nullptr)
			return;
		int32 at = std::clamp(index, 0, static_cast<int32>(native->actions.size()));
		QAction* before =
		    at < static_cast<int32>(native->actions.size()) ? native->actions[at] : nullptr;
		QAction* action;
		bool owned = submenu == nullptr;
		if (submenu != nullptr && submenu->menu != nullptr && native->bar != nullptr) {
			submenu->menu->setTitle(BarTitle(state.label));
			action = native->bar->insertMenu(before, submenu->menu);
		} else if (submenu != nullptr && submenu->menu != nullptr) {
			action = native->menu->insertMenu(before, submenu->menu);
		} else {
			action = new QAction(MenuText(state.label), widget);
			action->setSeparator(state.separator);
			action->setShortcut(ShortcutFor(state.shortcut, state.modifiers));
			BMenuItem* item = state.item;
			Native* mirror = native.get();
			// Qt has just flipped the check of a checkable action, and an
			// exclusive group the check of another: the marks are the items'
			// to change, so the mirror's values go back.
			QObject::connect(action, &QAction::triggered, action, [mirror, action, item] {
				mirror->ShowMarks();
				if (WindowWidget* window = WindowOf(action)) {
					BMessage invoked(kMsgMenuInvoked);
					invoked.AddPointer("be:item", item);
					window->Peer()->PostToWindow(invoked);
				}
			});
			widget->insertAction(before, action);
		}
		action->setEnabled(state.enabled);
		native->actions.insert(native->actions.begin() + at, action);
		native->marks.insert(native->marks.begin() + at, state.marked);
		native->owned.insert(native->owned.begin() + at, owned);
		native->Regroup();
	});
}

void MenuPeer::RemoveItem(int32 index)
{
	GuiThread::Post([native = fNative, index] {
		if (index < 0 || index >= static_cast<int32>(native->actions.size()))
			return;
		QAction* action = native->actions[index];
		if (action != nullptr && native->Widget() != nullptr)
			native->Widget()->removeAction(action);
		if (native->owned[index])
			delete action;
		native->actions.erase(native->actions.begin() + index);
		native->marks.erase(native->marks.begin() + index);
		native->owned.erase(native->owned.begin() + index);
		native->Regroup();
	});
}

void MenuPeer::SetMarked(int32 index, bool marked)
{
	GuiThread::Post([native = fNative, index, marked] {
		if (!native->Holds(index))
			return;
		native->marks[index] = marked;
		native->ShowMark(index);
	});
}

void MenuPeer::SetRadioMode(bool radio, bool bySection)
{
	GuiThread::Post([native = fNative, radio, bySection] {
		native->radio = radio;
		native->radioBySection = bySection;
		native->Regroup();
	});
}

void MenuPeer::SetEnabled(int32 index, bool enabled)
{
	GuiThread::Post([native = fNative, index, enabled] {
		if (native->Holds(index))
			native->actions[index]->setEnabled(enabled);
	});
}

int32 MenuPeer::PreferredHeight() const
{
	int32 height = 0;
	GuiThread::Call([&] {
		if (QWidget* widget = fNative->Widget())
			height = widget->sizeHint().height();
	});
	return height;
}

// The menu opens with popup(), not exec(): the GUI thread carries on with its
// own loop while the menu is up, so whatever else is posted to it (marks,
// geometry, the application's messages, a quit that closes the menu) still
// runs. Only the calling window thread waits, until the menu has closed.
int32 MenuPeer::Go(BPoint where) const
{
	if (GuiThread::IsCurrent()) {
		std::fprintf(stderr, "kit: a popup menu's Go on the GUI thread would never return\n");
		return -1;
	}
	auto answer = std::make_shared<PopupAnswer>();
	QPoint point(static_cast<int>(std::lround(where.x)), static_cast<int>(std::lround(where.y)));
	GuiThread::Post([native = fNative, point, answer] {
		QMenu* menu = native->menu;
		if (menu == nullptr || AppPeer::PopupsRefused()) {
			answer->Give(-1);
			return;
		}
		auto connections = std::make_shared<std::vector<QMetaObject::Connection>>();
		auto close = [connections, answer](int32 chosen) {
			for (const QMetaObject::Connection& connection : *connections)
				QObject::disconnect(connection);
			answer->Give(chosen);
		};
		connections->push_back(
		    QObject::connect(menu, &QMenu::triggered,
		                     [native, close](QAction* action) { close(native->IndexOf(action)); }));
		// A chosen item is triggered right after the menu hides; what is still
		// unanswered once the hiding is over was a dismissal.
		connections->push_back(QObject::connect(menu, &QMenu::aboutToHide, menu, [menu, close] {
			QMetaObject::invokeMethod(
			    menu, [close] { close(-1); }, Qt::QueuedConnection);
		}));
		menu->popup(point);
	});
	return answer->Wait();
}

void MenuPeer::PopupAnswer::Give(int32 chosen)
{
	std::lock_guard lock(mutex);
	if (answered)
		return;
	answered = true;
	item = chosen;
	given.notify_one();
}

int32 MenuPeer::PopupAnswer::Wait()
{
	std::unique_lock lock(mutex);
	given.wait(lock, [this] { return answered; });
	return item;
}

bool MenuPeer::NativeChecked(int32 index) const
{
	bool checked = false;
	GuiThread::Call([&] {
		if (fNative->Holds(index))
			checked = fNative->actions[index]->isChecked();
	});
	return checked;
}

bool MenuPeer::NativeRadio(int32 index) const
{
	bool radio = false;
	GuiThread::Call([&] {
		if (fNative->Holds(index)) {
			QAction* action = fNative->actions[index];
			radio = action->isCheckable() && action->actionGroup() != nullptr &&
			        action->actionGroup()->isExclusive();
		}
	});
	return radio;
}

std::string MenuPeer::NativeText(int32 index) const
{
	std::string text;
	GuiThread::Call([&] {
		if (fNative->Holds(index))
			text = fNative->actions[index]->text().toStdString();
	});
	return text;
}

std::string MenuPeer::NativeShortcut(int32 index) const
{
	std::string shortcut;
	GuiThread::Call([&] {
		if (fNative->Holds(index))
			shortcut = fNative->actions[index]->shortcut().toString().toStdString();
	});
	return shortcut;
}

void MenuPeer::Attach(WindowPeer* window)
{
	QWidget* parent = window->Widget();
	GuiThread::Call([&] {
		if (fNative->bar == nullptr || parent == nullptr)
			return;
		fNative->bar->setParent(parent);
		fNative->bar->show();
	});
}

void MenuPeer::Detach()
{
	GuiThread::Call([&] {
		if (fNative->bar == nullptr)
			return;
		fNative->bar->hide();
		fNative->bar->setParent(nullptr);
	});
}

void MenuPeer::SetFrame(BRect frame)
{
	QRect pixels(static_cast<int>(std::lround(frame.left)),
	             static_cast<int>(std::lround(frame.top)),
	             static_cast<int>(std::lround(frame.Width())) + 1,
	             static_cast<int>(std::lround(frame.Height())) + 1);
	GuiThread::Post([native = fNative, pixels] {
		if (native->bar != nullptr)
			native->bar->setGeometry(pixels);
	});
}

} // namespace BPrivate
