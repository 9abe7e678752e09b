// AppPeer: the application on the desktop: the QApplication, the GUI thread's
// work queue and the input filter. Made and deleted on the main thread, which
// becomes the GUI thread. It never waits for a thread of ours.
#ifndef _KIT_APP_PEER_H
#define _KIT_APP_PEER_H

#include <Application.h>

#include <memory>

class QApplication;

namespace BPrivate {

class DeferredIcon;
class InputFilter;
class SingleInstance;
class WarmUp;

class AppPeer
{
public:
	// launchFlags: the resources' own, or another for this run alone. With no
	// display to show windows on, it ends the process (status 1) with one line
	// on standard error that says what was tried, before the desktop's
	// application object is made; but withoutDisplay, and no display named,
	// it runs on Qt's offscreen platform (DisplayProbe).
	AppPeer(const app_resources& resources, const char* signature, uint32 launchFlags,
	        bool withArguments, bool withoutDisplay);
	~AppPeer();

	// The desktop's event loop, until Exit.
	void Run();
	// GUI thread: ends Run once the current event is handled.
	void Exit();
	// GUI thread: closes every open popup menu, whose Go then returns null,
	// and refuses new ones until AllowPopups, so a popup about to open when
	// the application is asked to quit cannot keep its window waiting.
	static void ClosePopups();
	static void AllowPopups();
	// GUI thread: closes every open popup menu, whose Go then returns null.
	static void DismissPopups();
	static bool PopupsRefused();
	// Any thread, as a window is made: what the first window needs starts
	// loading beside it.
	static void WindowComing();
	// See display_platform().
	static const char* DisplayPlatform();
	// Keeps every OpenGL driver loaded now until the process ends.
	static void KeepDriversLoaded();

private:
	static void PrepareEnvironment();
	void Describe(const app_resources& resources, const char* signature);
	void ClaimSingleLaunch(const app_resources& resources, const char* signature,
	                       uint32 launchFlags, bool withArguments);

	std::unique_ptr<QApplication> fApplication;
	std::unique_ptr<InputFilter> fInputFilter;
	std::unique_ptr<SingleInstance> fSingleInstance;
	std::unique_ptr<DeferredIcon> fIcon;
	std::unique_ptr<WarmUp> fWarmUp;
};

} // namespace BPrivate

#endif
