// DisplayProbe: whether any display the desktop's platform plugin would try
// can be reached, asked before the QApplication exists: Qt ends a process
// that has no display with an abort (a core dump) after a page of messages.
// It must never keep a connection open, nor judge a platform it does not know.
#ifndef _KIT_DISPLAY_PROBE_H
#define _KIT_DISPLAY_PROBE_H

#include <string>
#include <vector>

namespace BPrivate {

class DisplayProbe
{
public:
	// True when one of the platforms Qt would try is reachable, or when Qt
	// would try one this probe does not know (offscreen, say).
	static bool AnyReachable();

	// The platforms Qt tries, in order: QT_QPA_PLATFORM's list, or Qt's own
	// choice for the session.
	static std::vector<std::string> Candidates();

private:
	static bool X11Reachable();
	static bool WaylandReachable();
};

} // namespace BPrivate

#endif
