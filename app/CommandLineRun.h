// CommandLineRun: carries out what the command line asked of the running
// program: more copies, the view's size, full screen, the renderer's facts,
// a benchmark and a picture, each through the kit's Be-like calls. It must
// never touch the window or the view without holding the window's lock: the
// window may close under it at any moment, and a lock refused says so.
//
// Threads: Start runs on the application's thread. The benchmark and the
// picture run on a thread of their own, "command line", which waits for
// frames and writes output; it takes the window's lock, then the GL lock,
// never the other way, and ends when stopSem is released or the window goes.
#ifndef WHORLEX_COMMANDLINERUN_H
#define WHORLEX_COMMANDLINERUN_H

#include "StartOptions.h"

#include <JsonObject.h>
#include <Messenger.h>
#include <OS.h>

#include <atomic>
#include <string>
#include <vector>

class ObjectView;
class QuentleWindow;

class CommandLineRun
{
public:
	// The window is alive as the run is made; from then on it is reached only
	// through a messenger.
	CommandLineRun(const StartOptions& options, QuentleWindow* window);
	// Stops the thread, if any, and waits for it.
	~CommandLineRun();

	// On the application's thread, before its first other message.
	void Start();
	// Waits for the thread, then gives the exit status: 0, or 1 when the run
	// could not do what was asked.
	int ExitStatus();
	// Any thread, as the program is asked to quit by a signal: a run not over
	// yet then fails saying so, rather than blaming the window for closing.
	void StoppedBy(int32 signal);

private:
	CommandLineRun(const CommandLineRun&) = delete;
	CommandLineRun& operator=(const CommandLineRun&) = delete;

	bool FindView();
	bool PictureTargetWritable();
	bool ModelReadable();
	void AddCopies();
	void SizeView();
	void ShowFullScreen();
	void AskSwapInterval();
	bool ReadFacts();
	bool EndsAfterFacts() const;
	void PrintFacts() const;
	std::string SwapIntervalText() const;
	std::string RefreshRateText() const;
	BJsonObject FactsObject() const;
	static status_t ThreadEntry(void* run);
	void Measure();
	bool AwaitCopies(size_t* start);
	bool CopiesIn(size_t* start);
	bool AwaitSwaps(size_t count, bigtime_t timeout, bool mustCome = true);
	bool WaitUntil(bigtime_t time);
	bool RunBenchmark(size_t first);
	bool RunEnd(size_t first, bigtime_t end, std::vector<bigtime_t>* swaps);
	bool SkipWarmUp(size_t* first);
	size_t SwapsUpTo(bigtime_t time);
	void PrintSummary(const std::vector<bigtime_t>& swaps, bigtime_t processor) const;
	bool IntervalNotHeld(double framesPerSecond) const;
	void PrintWarnings(double framesPerSecond) const;
	bool SaveFrameTimes(const std::vector<bigtime_t>& swaps);
	void FrameTimesFailed(const std::string& reason);
	bool SavePicture();
	void FailToWrite(const std::string& reason);
	void Fail(const std::string& message);

	const StartOptions options;
	// The window, locked through it: it may close and be deleted at any
	// moment, and the messenger then refuses the lock.
	const BMessenger window;
	ObjectView* view; // found by Start; used only with the window locked

	// The renderer's facts, read by Start before the thread exists.
	std::string vendor;
	std::string renderer;
	std::string glVersion;
	std::string platform;
	int32 swapInterval; // asked of the driver
	bool softwareRenderer;
	int32 reportedInterval; // as the driver reports it; -1 where it does not say
	bool compositorPaced;
	bool displayShown; // false with no display at all
	float refreshRate; // 0 where the display does not say

	// The copies the scene held as the benchmark ended: the thread's own.
	int32 sceneCopies;

	// The GL lock's, through the view's SetSwapLog.
	std::vector<bigtime_t> swapLog;

	sem_id stopSem; // released to end the thread's waits early
	thread_id thread;
	std::atomic<int> exitStatus;
	std::atomic<int32> stopSignal; // 0 until StoppedBy
};

#endif
