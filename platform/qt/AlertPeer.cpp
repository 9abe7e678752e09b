// AlertPeer: see AlertPeer.h.
#include "AlertPeer.h"

#include "AppPeer.h"
#include "GuiThread.h"
#include "WindowWidget.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include <memory>

namespace BPrivate {

namespace {

// The index of an alert's button, kept on the button itself.
constexpr char kButtonIndex[] = "_kit_button_index";
// Set on an alert the kit closes, which is answered -1 whatever the desktop
// reports as clicked.
constexpr char kClosedByKit[] = "_kit_closed";

// The alerts opened and not finished yet, oldest first. GUI thread only.
std::vector<QPointer<QMessageBox>>& Alerts()
{
	static std::vector<QPointer<QMessageBox>> alerts;
	return alerts;
}

void Forget(QMessageBox* box)
{
	std::erase_if(Alerts(), [box](const QPointer<QMessageBox>& alert) {
		return alert == nullptr || alert == box;
	});
}

QMessageBox::Icon IconFor(alert_type type)
{
	switch (type) {
	case B_EMPTY_ALERT:
		return QMessageBox::NoIcon;
	case B_WARNING_ALERT:
		return QMessageBox::Warning;
	case B_STOP_ALERT:
		return QMessageBox::Critical;
	default:
		return QMessageBox::Information;
	}
}

// The window an alert belongs to: the application's active window, else one
// on screen, else one still to be shown; null for an application without.
WindowWidget* OwnerWindow()
{
	if (auto* active = dynamic_cast<WindowWidget*>(QApplication::activeWindow()))
		return active;
	WindowWidget* coming = nullptr;
	for (QWidget* widget : QApplication::topLevelWidgets()) {
		auto* window = dynamic_cast<WindowWidget*>(widget);
		if (window != nullptr && window->isVisible())
			return window;
		if (window != nullptr && coming == nullptr)
			coming = window;
	}
	return coming;
}

QMessageBox* MakeBox(const AlertPeer::Content& content, WindowWidget* owner)
{
	auto* box = new QMessageBox(IconFor(content.type), QString::fromStdString(content.title),
	                            QString::fromStdString(content.text), QMessageBox::NoButton, owner);
	QPushButton* last = nullptr;
	for (size_t i = 0; i < content.buttons.size(); i++) {
		// One role for all keeps them in the order given.
		last = box->addButton(QString::fromStdString(content.buttons[i]), QMessageBox::AcceptRole);
		last->setProperty(kButtonIndex, int(i));
	}
	if (last != nullptr)
		box->setDefaultButton(last);
	box->setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
	return box;
}

// An alert opened before its window would be hidden behind it once the
// window maps, where no window manager keeps it above: it waits for the
// window to be on screen.
void OpenOver(QMessageBox* box, WindowWidget* owner)
{
	if (owner == nullptr || owner->isVisible()) {
		box->open();
		return;
	}
	QObject::connect(
	    owner->windowHandle(), &QWindow::visibleChanged, box,
	    [box](bool visible) {
		    if (visible)
			    box->open();
	    },
	    static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

} // namespace

void AlertPeer::Show(Content content, Answer answered)
{
	GuiThread::Post([content = std::move(content), answered = std::move(answered)]() mutable {
		if (AppPeer::PopupsRefused()) {
			answered(-1);
			return;
		}
		// Whichever comes first, the box finishing or going with its window,
		// gives the one answer.
		auto once = std::make_shared<Answer>(std::move(answered));
		auto give = [once](int32 index) {
			if (!*once)
				return;
			Answer answer = std::move(*once);
			*once = nullptr;
			answer(index);
		};
		WindowWidget* owner = OwnerWindow();
		QMessageBox* box = MakeBox(content, owner);
		Alerts().push_back(box);
		QObject::connect(box, &QMessageBox::finished, box, [box, give] {
			QAbstractButton* clicked = box->clickedButton();
			bool pressed = clicked != nullptr && !box->property(kClosedByKit).toBool();
			Forget(box);
			box->deleteLater();
			give(pressed ? clicked->property(kButtonIndex).toInt() : -1);
		});
		QObject::connect(box, &QObject::destroyed, [give] { give(-1); });
		OpenOver(box, owner);
	});
}

void AlertPeer::CloseAll()
{
	std::vector<QPointer<QMessageBox>> alerts;
	alerts.swap(Alerts());
	for (const QPointer<QMessageBox>& box : alerts) {
		if (box == nullptr)
			continue;
		box->setProperty(kClosedByKit, true);
		box->reject();
	}
}

std::vector<std::string> AlertPeer::ShownTexts()
{
	std::vector<std::string> texts;
	GuiThread::Call([&] {
		for (const QPointer<QMessageBox>& box : Alerts()) {
			if (box != nullptr && box->isVisible())
				texts.push_back(box->text().toStdString());
		}
	});
	return texts;
}

bool AlertPeer::Press(int32 index)
{
	bool pressed = false;
	GuiThread::Call([&] {
		for (auto box = Alerts().rbegin(); box != Alerts().rend(); ++box) {
			if (*box == nullptr || !(*box)->isVisible())
				continue;
			for (QAbstractButton* button : (*box)->buttons()) {
				if (button->property(kButtonIndex).toInt() == index) {
					button->click();
					pressed = true;
				}
			}
			return;
		}
	});
	return pressed;
}

} // namespace BPrivate
