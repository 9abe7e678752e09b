// DisplayProbe: which of Qt's platforms the application starts on, chosen
// before the QApplication exists: Qt ends a process whose platform cannot
// start with an abort (a core dump) after a page of messages, and takes X11
// when only the Wayland display works. It must never keep a connection open.
#ifndef _KIT_DISPLAY_PROBE_H
#define _KIT_DISPLAY_PROBE_H

#include <string>
#include <vector>

namespace BPrivate {

class DisplayProbe
{
public:
	// The platform to start Qt on, with its options ("xcb", "wayland",
	// "offscreen" or an entry of QT_QPA_PLATFORM): the first of Candidates
	// that works. With withoutDisplay, and no display named at all, it is
	// "offscreen". "" when none works; *tried then says what was tried and
	// why each failed, for the one line the user sees.
	static std::string Choose(bool withoutDisplay, std::string* tried);

	// The platforms tried, in order: QT_QPA_PLATFORM's list; or Qt's own
	// choice for the session first (Wayland in a Wayland session, else X11),
	// then the other.
	static std::vector<std::string> Candidates();

private:
	static bool X11Reachable(std::string* why);
	static bool WaylandReachable(std::string* why);
};

} // namespace BPrivate

#endif
