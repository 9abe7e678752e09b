// BAlert: an alert box shown by the GUI thread. Go() waits for the answer on
// the calling thread; Go(BInvoker*) sends it on as a message, through a
// messenger: an answer given after the target has gone is dropped, never
// delivered to freed memory.
#include <Alert.h>

#include "AlertPeer.h"
#include "GuiThread.h"

#include <Invoker.h>
#include <Message.h>
#include <Messenger.h>

#include <cstdio>
#include <future>
#include <memory>

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
               const char* button2, button_width, alert_type type)
    : fTitle(title != nullptr ? title : ""), fText(text != nullptr ? text : ""), fType(type)
{
	for (const char* button : {button0, button1, button2}) {
		if (button != nullptr)
			fButtons.emplace_back(button);
	}
}

BAlert::~BAlert() = default;

int32 BAlert::Go()
{
	std::unique_ptr<BAlert> self(this);
	if (BPrivate::GuiThread::IsCurrent()) {
		std::fprintf(stderr, "kit: an alert's Go() on the GUI thread would never return; "
		                     "Go(BInvoker*) does not wait\n");
		return -1;
	}
	auto answer = std::make_shared<std::promise<int32>>();
	std::future<int32> chosen = answer->get_future();
	// Only the answer holds the promise: once the application ends (or has
	// ended) the desktop drops the alert unshown, and the promise is broken.
	BPrivate::AlertPeer::Show(
	    {fTitle, fText, fButtons, fType},
	    [answer = std::move(answer)](int32 index) { answer->set_value(index); });
	try {
		return chosen.get();
	} catch (const std::future_error&) {
		return -1;
	}
}

status_t BAlert::Go(BInvoker* invoker)
{
	std::unique_ptr<BAlert> self(this);
	BPrivate::AlertPeer::Answer answered = [](int32) {};
	if (invoker != nullptr) {
		BMessenger target = invoker->Messenger();
		if (invoker->Message() == nullptr || !target.IsValid())
			return B_BAD_VALUE;
		// An alert that went without a button (the application quitting)
		// sends nothing.
		answered = [target, message = *invoker->Message()](int32 which) {
			if (which < 0)
				return;
			BMessage answer(message);
			answer.AddInt32("which", which);
			target.SendMessage(&answer);
		};
	}
	BPrivate::AlertPeer::Show({fTitle, fText, fButtons, fType}, std::move(answered));
	return B_OK;
}
