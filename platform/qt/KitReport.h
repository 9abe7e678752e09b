// KitReport: what the desktop shows of the program, for end-to-end tests that
// would otherwise read it off screenshots. Started with WHORLEX_KIT_REPORT
// naming a socket path, the GUI thread answers every connection there with
// the windows, menu bars, GL views, open menus and alerts on screen: their
// places in screen pixels, each menu item's label, mark and whether it is
// lit, each alert's text. Without the variable it does nothing at all. It
// never touches a BView, a BMenu or anything another thread owns: it reads
// only the Qt objects the GUI thread owns.
#ifndef _KIT_KIT_REPORT_H
#define _KIT_KIT_REPORT_H

namespace BPrivate {

class KitReport
{
public:
	// GUI thread, once the QApplication exists.
	static void StartIfAsked();
};

} // namespace BPrivate

#endif
