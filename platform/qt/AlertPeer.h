// AlertPeer: the alert boxes on the desktop, one QMessageBox each, made,
// opened and closed by the GUI thread, modal to the application's window.
// They open with open(), never exec(), so the GUI thread never waits in one.
// It never calls into the program: each answer goes to the function given
// with the alert, exactly once.
#ifndef _KIT_ALERT_PEER_H
#define _KIT_ALERT_PEER_H

#include <Alert.h>
#include <SupportDefs.h>

#include <functional>
#include <string>
#include <vector>

namespace BPrivate {

class AlertPeer
{
public:
	struct Content
	{
		std::string title;
		std::string text;
		std::vector<std::string> buttons; // left to right
		alert_type type;
	};
	// Called on the GUI thread with the index of the button pressed, or -1
	// when the alert went without one.
	using Answer = std::function<void(int32)>;

	// Any thread; queued. The alert opens over the application's window, or,
	// when that window is not on screen yet, as soon as it is. While the
	// application quits it is answered -1 at once instead.
	static void Show(Content content, Answer answered);
	// GUI thread: closes every alert, each answered -1.
	static void CloseAll();

	// For tests; these wait for the GUI thread. The texts of the alerts on
	// screen, oldest first.
	static std::vector<std::string> ShownTexts();
	// Presses a button of the newest alert on screen; false when there is
	// none, or it has no such button.
	static bool Press(int32 index);
};

} // namespace BPrivate

#endif
