// Application.h: the application object. Its Run, called on the main thread,
// runs the desktop's event loop there (the GUI thread) while the
// application's own messages are dispatched on a looper thread of its own,
// as every window's are; the GUI thread never waits for one of them.
#ifndef _APPLICATION_H
#define _APPLICATION_H

#include <Looper.h>

class BWindow;

// Launch flags, as the executable states them.
enum : uint32 {
	B_SINGLE_LAUNCH = 0x0, // one instance per user and display
	B_MULTIPLE_LAUNCH = 0x1,
	B_EXCLUSIVE_LAUNCH = 0x2,
	B_LAUNCH_MASK = 0x3,
	B_BACKGROUND_APP = 0x4,
	B_ARGV_ONLY = 0x8,
};

// Kinds of release.
enum : uint32 {
	B_APPV_DEVELOPMENT = 0,
	B_APPV_ALPHA = 1,
	B_APPV_BETA = 2,
	B_APPV_GAMMA = 3,
	B_APPV_GOLDEN_MASTER = 4,
	B_APPV_FINAL = 5,
};

struct version_info
{
	uint32 major;
	uint32 middle;
	uint32 minor;
	uint32 variety;
	uint32 internal;
	char short_info[64];
	char long_info[256];
};

// What the executable says about itself: the stand-in for the resources that
// other systems attach to a program file. A program defines be_app_resources
// once; the kit's own weak default (no signature, multiple launch) serves
// programs that do not.
struct app_resources
{
	const char* signature;
	uint32 flags;
	version_info version;
	const char* iconName; // in the desktop's icon theme
};
extern const app_resources be_app_resources;

class BApplication : public BLooper
{
public:
	// With B_SINGLE_LAUNCH and another instance of the same signature running
	// for this user on this display, the constructor brings that instance's
	// window to the front and ends this process with status 0.
	explicit BApplication(const char* signature);
	virtual ~BApplication();

	// The kit's own, for a run that must neither meet a running copy nor be
	// met by a later one (a benchmark, say): the application object made
	// next launches as B_MULTIPLE_LAUNCH, whatever the resources say. Call it
	// before the application object exists.
	static void LaunchOnItsOwn();
	// The kit's own, for a run that needs nobody to see it (a benchmark, a
	// picture, the renderer's facts): where no display is named at all, the
	// application made next shows its windows on no screen, and its GL views
	// draw into memory (display_platform() then says "none (offscreen)").
	// Call it before the application object exists.
	static void MayRunWithoutDisplay();

	// Starts the application's thread, which calls ArgvReceived (when the
	// program was started with arguments) and then ReadyToRun, and runs
	// the desktop's event loop on the calling thread until the application
	// quits and every window is gone. Gives the application's thread.
	thread_id Run() override;
	// Ends Run once every window has gone.
	void Quit() override;
	// Asks every window, each on its own thread, whether it may close, and
	// quits those that agree. Default: true when all of them agreed, once
	// each has answered or gone. The application's lock is let go while it
	// waits, so a window that locks the application to answer can.
	bool QuitRequested() override;
	void MessageReceived(BMessage* message) override;
	void DispatchMessage(BMessage* message, BHandler* handler) override;

	// The program's arguments, argv[0] its own name; only when there are
	// arguments beyond it. On the application's thread, before ReadyToRun.
	virtual void ArgvReceived(int32 argc, char** argv);
	virtual void ReadyToRun();

	// The kit's own, for long work outside the loopers (reading a large
	// file, say): true from the moment the application is asked to quit
	// (B_QUIT_REQUESTED reaching it, SIGTERM, SIGINT, SIGHUP) until a window
	// refuses or a new application object is made; any thread, no lock. The
	// work stops early and lets the quit go on.
	static bool QuitAsked();
	// Async-signal-safe: a termination signal's handler calls it.
	static void NoteQuitAsked();

	const char* Signature() const;
	int32 CountWindows() const;
	BWindow* WindowAt(int32 index) const;

private:
	friend class BWindow;
	struct Private;
	struct QuitPoll;

	// Every window registers itself for the application's lifetime, from its
	// constructor to the end of its destructor.
	void AddWindow(BWindow* window);
	void RemoveWindow(BWindow* window);
	// A window's answer to the quit request that QuitRequested sent it.
	void AskWindows(QuitPoll* poll);
	void AnswerQuitRequest(BWindow* window, bool agreed);
	static status_t ThreadEntry(void* application);
	void PostArguments();
	void DeliverArguments(BMessage* message);
	void QuitIfDone();

	Private* fPrivate;
};

extern BApplication* be_app;

#endif
