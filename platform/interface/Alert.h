// Alert.h: the desktop's alert box: a text and one to three buttons, modal to
// the application's window. Go shows it; either form deletes the alert.
#ifndef _ALERT_H
#define _ALERT_H

#include <SupportDefs.h>

#include <string>
#include <vector>

class BInvoker;

enum alert_type {
	B_EMPTY_ALERT = 0,
	B_INFO_ALERT,
	B_IDEA_ALERT,
	B_WARNING_ALERT,
	B_STOP_ALERT,
};

// How wide the buttons are; the desktop lays them out its own way, so every
// style looks the same.
enum button_width {
	B_WIDTH_AS_USUAL,
	B_WIDTH_FIXED,
	B_WIDTH_FROM_WIDEST,
	B_WIDTH_FROM_LABEL,
};

class BAlert
{
public:
	// The buttons stand left to right in the order given, button0 first;
	// the last one is the default (Enter). Null buttons are left out.
	BAlert(const char* title, const char* text, const char* button0, const char* button1 = nullptr,
	       const char* button2 = nullptr, button_width width = B_WIDTH_AS_USUAL,
	       alert_type type = B_INFO_ALERT);
	virtual ~BAlert();

	// Shows the alert and waits until a button is pressed: its index, or -1
	// when the alert went without one (the application quitting). For looper
	// threads: on the GUI thread it never shows and answers -1 at once.
	int32 Go();
	// Shows the alert and returns at once, on any thread. The invoker's
	// message, with the int32 field "which" holding the button's index, goes
	// to its target once a button is pressed; with a null invoker nothing is
	// sent. Takes no ownership of the invoker, which need not outlive the
	// call. B_OK, or B_BAD_VALUE for an invoker without a message or target.
	status_t Go(BInvoker* invoker);

private:
	BAlert(const BAlert&) = delete;
	BAlert& operator=(const BAlert&) = delete;

	std::string fTitle;
	std::string fText;
	std::vector<std::string> fButtons;
	alert_type fType;
};

#endif
