// BApplication: the application's looper runs on the main thread, inside the
// desktop's event loop: its queue wakes the GUI thread, which dispatches the
// queued messages between events. It keeps the list of windows and ends the
// loop once asked to quit and no window is left. The GUI thread never waits
// here for a window: it asks windows to quit by posting to them.
#include <Application.h>

#include "AppPeer.h"
#include "GuiThread.h"
#include "MessageQueue.h"
#include "WindowPeer.h"

#include <Message.h>
#include <Window.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

using BPrivate::AppPeer;
using BPrivate::GuiThread;

// The kit's default for programs that say nothing about themselves; a
// program's own definition replaces it at link time.
extern const app_resources be_app_resources __attribute__((weak));
const app_resources be_app_resources = {
    nullptr, B_MULTIPLE_LAUNCH, {0, 0, 0, B_APPV_DEVELOPMENT, 0, "", ""}, nullptr};

BApplication* be_app = nullptr;

struct BApplication::Private
{
	std::string signature;
	std::unique_ptr<AppPeer> peer;
	// Guards windows. Held to register, unregister, count or post to windows,
	// by any thread; inside it only a window's queue mutex is taken (by
	// posting). Never held while a window's lock is taken.
	mutable std::mutex windowsMutex;
	std::vector<BWindow*> windows;
	// Both only on the GUI thread.
	bool running = false;
	bool quitting = false;
};

BApplication::BApplication(const char* signature) : BLooper("application"), fPrivate(new Private)
{
	if (be_app != nullptr)
		std::fprintf(stderr, "BApplication: a second application object replaces the first\n");
	fPrivate->signature = signature != nullptr ? signature : "";
	fPrivate->peer = std::make_unique<AppPeer>(be_app_resources, signature);
	be_app = this;
	// Always queued, even from the GUI thread, so posting never dispatches
	// inside the poster.
	Queue()->SetWakeUp([this] { GuiThread::Post([this] { DispatchQueued(); }); });
}

BApplication::~BApplication()
{
	Queue()->SetWakeUp(nullptr);
	if (CountWindows() > 0)
		std::fprintf(stderr, "BApplication: deleted while %d windows remain\n",
		             static_cast<int>(CountWindows()));
	fPrivate->peer.reset();
	be_app = nullptr;
	delete fPrivate;
}

thread_id BApplication::Run()
{
	fThread = find_thread(nullptr);
	fPrivate->running = true;
	GuiThread::Post([this] {
		Lock();
		ReadyToRun();
		Unlock();
		QuitIfDone();
	});
	fPrivate->peer->Run();
	fPrivate->running = false;
	return fThread;
}

void BApplication::Quit()
{
	auto quit = [this] {
		fPrivate->quitting = true;
		QuitIfDone();
	};
	if (GuiThread::IsCurrent())
		quit();
	else
		GuiThread::Post(quit);
}

// Popups are closed first, so a window thread that waits in a popup menu's Go
// gets its answer and can handle the request.
bool BApplication::QuitRequested()
{
	if (GuiThread::IsCurrent())
		AppPeer::ClosePopups();
	else
		GuiThread::Post(&AppPeer::ClosePopups);
	BMessage request(B_QUIT_REQUESTED);
	request.AddBool(BPrivate::kQuittingApplication, true);
	std::lock_guard lock(fPrivate->windowsMutex);
	for (BWindow* window : fPrivate->windows) {
		window->PostMessage(&request);
		// A window never shown has no thread yet to answer on.
		window->StartLooper();
	}
	return true;
}

void BApplication::MessageReceived(BMessage* message)
{
	BLooper::MessageReceived(message);
}

void BApplication::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (message != nullptr && message->what == BPrivate::kMsgQuitCancelled &&
	    (handler == nullptr || handler == this)) {
		fPrivate->quitting = false;
		AppPeer::AllowPopups();
		return;
	}
	BLooper::DispatchMessage(message, handler);
}

void BApplication::ReadyToRun()
{
}

const char* BApplication::Signature() const
{
	return fPrivate->signature.c_str();
}

int32 BApplication::CountWindows() const
{
	std::lock_guard lock(fPrivate->windowsMutex);
	return static_cast<int32>(fPrivate->windows.size());
}

BWindow* BApplication::WindowAt(int32 index) const
{
	std::lock_guard lock(fPrivate->windowsMutex);
	if (index < 0 || index >= static_cast<int32>(fPrivate->windows.size()))
		return nullptr;
	return fPrivate->windows[index];
}

void BApplication::AddWindow(BWindow* window)
{
	std::lock_guard lock(fPrivate->windowsMutex);
	fPrivate->windows.push_back(window);
}

void BApplication::RemoveWindow(BWindow* window)
{
	{
		std::lock_guard lock(fPrivate->windowsMutex);
		auto& windows = fPrivate->windows;
		windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
	}
	GuiThread::Post([this] { QuitIfDone(); });
}

// GUI thread.
void BApplication::QuitIfDone()
{
	if (fPrivate->running && fPrivate->quitting && CountWindows() == 0)
		fPrivate->peer->Exit();
}
