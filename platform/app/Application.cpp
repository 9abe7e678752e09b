// BApplication: the application's looper, on a thread of its own, and the
// list of windows. It ends the desktop's event loop once asked to quit and no
// window is left. It keeps the GUI thread's rule (docs/threads.md) by where
// it runs things: Run's thread runs only the event loop, the application's
// hooks run on a thread of their own.
#include <Application.h>

#include "AppPeer.h"
#include "GuiThread.h"
#include "MessageQueue.h"
#include "WindowPeer.h"

#include <Message.h>
#include <ThreadRules.h>
#include <Window.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <list>
#include <mutex>
#include <string>
#include <vector>

using BPrivate::AppPeer;
using BPrivate::GuiThread;

namespace {

// The first message of the application's thread.
constexpr uint32 kMsgReadyToRun = 0x5F525452; // '_RTR'

// The process's arguments, copied as the C library hands them to every
// initialiser of the program's .init_array before main runs, as it does to
// main: main may rearrange its argv (an option parser does), and the
// application still gets them as the program was started. Made on first use,
// so no initialiser order can wipe it; written once before main, then only
// read.
std::vector<std::string>& ProcessArguments()
{
	static std::vector<std::string> arguments;
	return arguments;
}

void KeepArguments(int argc, char** argv, char**)
{
	for (int i = 0; i < argc && argv != nullptr && argv[i] != nullptr; i++)
		ProcessArguments().emplace_back(argv[i]);
}

__attribute__((section(".init_array"), used)) void (*const sKeepArguments)(int, char**,
                                                                           char**) = KeepArguments;

// Set by LaunchOnItsOwn and MayRunWithoutDisplay on the main thread before
// the application is made.
bool sLaunchOnItsOwn = false;
bool sMayRunWithoutDisplay = false;

// Whether the application is being asked to quit: written by its thread and
// by a signal handler, read by any thread. Lock-free, so the handler may.
std::atomic<bool> sQuitAsked{false};
static_assert(std::atomic<bool>::is_always_lock_free);

} // namespace

// One call of QuitRequested: the windows asked that have not answered yet.
struct BApplication::QuitPoll
{
	std::vector<BWindow*> unanswered;
	bool refused = false;
};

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
	// Guards windows and polls. Held to register, unregister, count, post to
	// or hear from windows, by any thread; inside it only a window's queue
	// mutex is taken (by posting). Never held while a looper's lock is taken.
	mutable std::mutex windowsMutex;
	std::condition_variable windowsChanged; // a window answered or went
	std::vector<BWindow*> windows;
	std::list<QuitPoll*> polls; // oldest first; each lives in its QuitRequested
	// Both only on the GUI thread.
	bool running = false;
	bool quitting = false;
};

BApplication::BApplication(const char* signature) : BLooper("application"), fPrivate(new Private)
{
	if (be_app != nullptr)
		std::fprintf(stderr, "BApplication: a second application object replaces the first\n");
	// A new application has not been asked anything yet.
	sQuitAsked = false;
	fPrivate->signature = signature != nullptr ? signature : "";
	uint32 flags = sLaunchOnItsOwn ? B_MULTIPLE_LAUNCH : be_app_resources.flags;
	fPrivate->peer = std::make_unique<AppPeer>(
	    be_app_resources, signature, flags, ProcessArguments().size() > 1, sMayRunWithoutDisplay);
	be_app = this;
}

BApplication::~BApplication()
{
	if (CountWindows() > 0)
		std::fprintf(stderr, "BApplication: deleted while %d windows remain\n",
		             static_cast<int>(CountWindows()));
	fPrivate->peer.reset();
	be_app = nullptr;
	delete fPrivate;
}

void BApplication::LaunchOnItsOwn()
{
	sLaunchOnItsOwn = true;
}

void BApplication::MayRunWithoutDisplay()
{
	sMayRunWithoutDisplay = true;
}

thread_id BApplication::Run()
{
	fPrivate->running = true;
	PostArguments();
	PostMessage(kMsgReadyToRun);
	thread_id thread = StartThread(ThreadEntry, "application");
	if (thread < 0)
		return thread;
	BPrivate::ThreadRules::BeginEventLoop();
	fPrivate->peer->Run();
	BPrivate::ThreadRules::EndEventLoop();
	fPrivate->running = false;
	wait_for_thread(thread, nullptr);
	return thread;
}

// The loop ends when QuitIfDone closes the queue; only then may the event
// loop end, so a hook still waiting for the GUI thread gets its answer.
status_t BApplication::ThreadEntry(void* application)
{
	auto* self = static_cast<BApplication*>(application);
	self->Loop();
	GuiThread::Post([self] { self->fPrivate->peer->Exit(); });
	return B_OK;
}

void BApplication::PostArguments()
{
	const std::vector<std::string>& given = ProcessArguments();
	if (given.size() <= 1)
		return;
	BMessage arguments(B_ARGV_RECEIVED);
	arguments.AddInt32("argc", static_cast<int32>(given.size()));
	for (const std::string& argument : given)
		arguments.AddString("argv", argument.c_str());
	PostMessage(&arguments);
}

void BApplication::Quit()
{
	GuiThread::Post([this] {
		fPrivate->quitting = true;
		QuitIfDone();
	});
}

// Popups are closed first, so a window thread that waits in a popup menu's Go
// gets its answer and can handle the request.
bool BApplication::QuitRequested()
{
	if (GuiThread::IsCurrent()) {
		std::fprintf(stderr, "BApplication::QuitRequested: the GUI thread cannot wait for the "
		                     "windows' answers; the request is posted instead\n");
		PostMessage(B_QUIT_REQUESTED);
		return false;
	}
	NoteQuitAsked();
	GuiThread::Post(&AppPeer::ClosePopups);
	QuitPoll poll;
	AskWindows(&poll);
	int32 holds = UnlockFully();
	{
		std::unique_lock lock(fPrivate->windowsMutex);
		fPrivate->windowsChanged.wait(lock, [&] { return poll.unanswered.empty(); });
		fPrivate->polls.remove(&poll);
	}
	Relock(holds);
	if (poll.refused) {
		sQuitAsked = false;
		GuiThread::Post(&AppPeer::AllowPopups);
	}
	return !poll.refused;
}

bool BApplication::QuitAsked()
{
	return sQuitAsked.load(std::memory_order_relaxed);
}

void BApplication::NoteQuitAsked()
{
	sQuitAsked.store(true, std::memory_order_relaxed);
}

// A window that asks itself (its thread calls QuitRequested) is not asked: it
// could not answer while it waits.
void BApplication::AskWindows(QuitPoll* poll)
{
	BMessage request(B_QUIT_REQUESTED);
	request.AddBool(BPrivate::kQuittingApplication, true);
	thread_id self = find_thread(nullptr);
	std::lock_guard lock(fPrivate->windowsMutex);
	for (BWindow* window : fPrivate->windows) {
		// A window already quitting takes no message: it agreed.
		if (window->Thread() == self || window->PostMessage(&request) != B_OK)
			continue;
		poll->unanswered.push_back(window);
		// A window never shown has no thread yet to answer on.
		window->StartLooper();
	}
	fPrivate->polls.push_back(poll);
}

void BApplication::AnswerQuitRequest(BWindow* window, bool agreed)
{
	std::lock_guard lock(fPrivate->windowsMutex);
	for (QuitPoll* poll : fPrivate->polls) {
		auto& unanswered = poll->unanswered;
		auto found = std::find(unanswered.begin(), unanswered.end(), window);
		if (found == unanswered.end())
			continue;
		unanswered.erase(found);
		poll->refused |= !agreed;
		fPrivate->windowsChanged.notify_all();
		return;
	}
}

void BApplication::MessageReceived(BMessage* message)
{
	BLooper::MessageReceived(message);
}

void BApplication::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (message != nullptr && message->what == kMsgReadyToRun &&
	    (handler == nullptr || handler == this)) {
		ReadyToRun();
		return;
	}
	if (message != nullptr && message->what == B_ARGV_RECEIVED &&
	    (handler == nullptr || handler == this)) {
		DeliverArguments(message);
		return;
	}
	BLooper::DispatchMessage(message, handler);
}

// The hook gets its own copy of the strings, terminated by a null as main's
// argv is, valid for the length of the call.
void BApplication::DeliverArguments(BMessage* message)
{
	std::vector<std::string> strings;
	const char* argument = nullptr;
	while (message->FindString("argv", static_cast<int32>(strings.size()), &argument) == B_OK)
		strings.emplace_back(argument);
	std::vector<char*> argv;
	for (std::string& string : strings)
		argv.push_back(string.data());
	argv.push_back(nullptr);
	ArgvReceived(static_cast<int32>(strings.size()), argv.data());
}

void BApplication::ArgvReceived(int32, char**)
{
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
		// A window that goes has answered every poll that asked it.
		for (QuitPoll* poll : fPrivate->polls) {
			auto& unanswered = poll->unanswered;
			unanswered.erase(std::remove(unanswered.begin(), unanswered.end(), window),
			                 unanswered.end());
		}
		fPrivate->windowsChanged.notify_all();
		// Posted before anyone can see the window gone, so it comes ahead of
		// the end of the event loop that seeing it may bring about.
		GuiThread::Post([this] { QuitIfDone(); });
	}
}

// GUI thread. Closing the queue ends the application's thread, which then
// ends the event loop.
void BApplication::QuitIfDone()
{
	if (fPrivate->running && fPrivate->quitting && CountWindows() == 0)
		Queue()->Close();
}
