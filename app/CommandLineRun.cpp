// CommandLineRun: see CommandLineRun.h. Everything it prints goes to standard
// output, but for --json, where standard output holds the one JSON object
// and the progress lines go to standard error. A failure is one line on
// standard error, and the exit status 1.
#include "CommandLineRun.h"

#include "FrameStatistics.h"
#include "FrameTimesFile.h"
#include "ObjectView.h"
#include "ProcessTime.h"
#include "QuentleWindow.h"
#include "TriangleObject.h"

#include <Application.h>
#include <Autolock.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <Screen.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

constexpr bigtime_t kProgressInterval = 5000000;
// How long a run waits for the view's first frames before it gives up.
constexpr bigtime_t kFirstFrameTimeout = 30000000;
constexpr bigtime_t kPollInterval = 5000;
// A frame not come this long after the run's end is taken for a scene at rest.
constexpr bigtime_t kRestTimeout = 3000000;
// Frames that come this much faster than the swap interval allows were not
// held to it.
constexpr double kHeldTolerance = 1.1;
// The counter needs six frame-rate samples after the first frame: by the
// tenth swap the picture shows it.
constexpr size_t kSwapsBeforePicture = 10;

const char* const kSoftwareRenderers[] = {"llvmpipe", "softpipe", "swrast"};

// The window locked for a scope through its messenger, as BAutolock locks a
// looper: a window that has gone, or goes while the lock is awaited, is
// refused, and nothing of it is read.
class WindowLock
{
public:
	explicit WindowLock(const BMessenger& messenger) : fWindow(nullptr)
	{
		BLooper* looper = nullptr;
		if (!messenger.LockTarget())
			return;
		messenger.Target(&looper);
		fWindow = static_cast<QuentleWindow*>(looper);
	}
	~WindowLock()
	{
		if (fWindow != nullptr)
			fWindow->Unlock();
	}

	bool IsLocked() const { return fWindow != nullptr; }
	// Null unless locked.
	QuentleWindow* Window() const { return fWindow; }

private:
	WindowLock(const WindowLock&) = delete;
	WindowLock& operator=(const WindowLock&) = delete;

	QuentleWindow* fWindow;
};

} // namespace

CommandLineRun::CommandLineRun(const StartOptions& options, QuentleWindow* window)
    : options(options), window(nullptr, window), view(nullptr), swapInterval(0),
      softwareRenderer(false), reportedInterval(-1), compositorPaced(false), displayShown(true),
      refreshRate(0), sceneCopies(0), stopSem(create_sem(0, "command line stop")), thread(-1),
      exitStatus(0), stopSignal(0)
{
}

CommandLineRun::~CommandLineRun()
{
	ExitStatus();
	delete_sem(stopSem);
}

int CommandLineRun::ExitStatus()
{
	if (thread >= 0) {
		release_sem(stopSem);
		status_t ignored = 0;
		wait_for_thread(thread, &ignored);
		thread = -1;
	}
	return exitStatus;
}

void CommandLineRun::Start()
{
	if (!FindView() || !PictureTargetWritable())
		return;
	const bool measuring = options.RunsOnItsOwn();
	std::string reason;
	if (!options.frameTimesPath.empty() &&
	    !FrameTimesFile::CanWrite(options.frameTimesPath, &reason)) {
		FrameTimesFailed(reason);
		return;
	}
	if (measuring && !ModelReadable()) {
		Fail(std::string("nothing to show: the model file \"") + quentlePath +
		     "\" could not be read");
		return;
	}
	if (options.swapInterval >= 0)
		AskSwapInterval();
	if (options.info || options.json || measuring) {
		if (!ReadFacts()) {
			Fail("no usable OpenGL: the view has no renderer");
			return;
		}
		// In JSON the facts are one object with the benchmark's summary.
		if (options.json ? options.benchmarkTime == 0 : options.info)
			PrintFacts();
		if (EndsAfterFacts()) {
			be_app->PostMessage(B_QUIT_REQUESTED);
			return;
		}
	}
	AddCopies();
	SizeView();
	if (options.fullScreen)
		ShowFullScreen();
	if (measuring) {
		thread = spawn_thread(ThreadEntry, "command line", B_NORMAL_PRIORITY, this);
		resume_thread(thread);
	}
}

// A picture that could not be written is found out before the run, not after
// a benchmark of minutes.
bool CommandLineRun::PictureTargetWritable()
{
	std::string reason;
	if (options.screenshotPath.empty() ||
	    BGLView::CanSaveFrameTo(options.screenshotPath.c_str(), &reason) == B_OK)
		return true;
	FailToWrite(reason);
	return false;
}

bool CommandLineRun::FindView()
{
	const WindowLock lock(window);
	if (lock.IsLocked())
		view = dynamic_cast<ObjectView*>(lock.Window()->FindView("objectView"));
	return view != nullptr;
}

// The first copy is loaded by now: a model it could not read leaves it empty.
bool CommandLineRun::ModelReadable()
{
	const WindowLock lock(window);
	if (!lock.IsLocked())
		return false;
	const BAutolock listLock(view->objectListLock);
	auto* first = static_cast<TriangleObject*>(view->objectList.ItemAt(0));
	return first != nullptr && first->model->strips.count() > 0;
}

// The copies beside the first come in one message, and go into the scene at
// once.
void CommandLineRun::AddCopies()
{
	if (options.copies <= 1)
		return;
	const WindowLock lock(window);
	if (!lock.IsLocked())
		return;
	BMessage add(ObjectView::kAddModel);
	add.AddInt32("count", options.copies - 1);
	lock.Window()->PostMessage(&add, view);
}

// The menu bar keeps its height: the window grows by what the view must.
void CommandLineRun::SizeView()
{
	if (options.viewWidth == 0)
		return;
	const WindowLock lock(window);
	if (!lock.IsLocked())
		return;
	const float barHeight = lock.Window()->Bounds().Height() - view->Bounds().Height();
	lock.Window()->ResizeTo(float(options.viewWidth - 1),
	                        barHeight + float(options.viewHeight - 1));
}

void CommandLineRun::ShowFullScreen()
{
	const WindowLock lock(window);
	if (lock.IsLocked())
		lock.Window()->SetFullScreen(true);
}

void CommandLineRun::AskSwapInterval()
{
	const WindowLock lock(window);
	if (lock.IsLocked())
		view->SetSwapInterval(options.swapInterval);
}

bool CommandLineRun::ReadFacts()
{
	{
		const WindowLock lock(window);
		if (!lock.IsLocked())
			return false;
		view->GetRendererInfo(&vendor, &renderer, &glVersion, &swapInterval);
		view->GetSwapInfo(&reportedInterval, &compositorPaced);
		const BScreen screen(lock.Window());
		displayShown = screen.IsValid();
		refreshRate = screen.RefreshRate();
	}
	if (options.swapInterval >= 0)
		swapInterval = options.swapInterval;
	platform = display_platform();
	softwareRenderer =
	    std::any_of(std::begin(kSoftwareRenderers), std::end(kSoftwareRenderers),
	                [&](const char* name) { return renderer.find(name) != std::string::npos; });
	return !renderer.empty();
}

// The facts in JSON are all a script asked for; and with no display, a
// window left running would show nobody anything.
bool CommandLineRun::EndsAfterFacts() const
{
	return options.FactsOnly() || (options.info && !options.RunsOnItsOwn() && !displayShown);
}

BJsonObject CommandLineRun::FactsObject() const
{
	BJsonObject facts;
	facts.AddString("vendor", vendor.c_str());
	facts.AddString("renderer", renderer.c_str());
	facts.AddString("version", glVersion.c_str());
	facts.AddString("platform", platform.c_str());
	facts.AddInt64("swap_interval", reportedInterval >= 0 ? reportedInterval : swapInterval);
	facts.AddBool("swap_interval_reported", reportedInterval >= 0);
	facts.AddDouble("refresh_hz", refreshRate);
	facts.AddBool("compositor_paced", compositorPaced);
	facts.AddBool("software_renderer", softwareRenderer);
	return facts;
}

void CommandLineRun::PrintFacts() const
{
	if (options.json) {
		BJsonObject all;
		all.AddObject("info", FactsObject());
		std::printf("%s\n", all.Flatten().c_str());
	} else {
		std::printf("OpenGL vendor: %s\nOpenGL renderer: %s\nOpenGL version: %s\n"
		            "Display platform: %s\nSwap interval: %s\nRefresh rate: %s\n",
		            vendor.c_str(), renderer.c_str(), glVersion.c_str(), platform.c_str(),
		            SwapIntervalText().c_str(), RefreshRateText().c_str());
		if (softwareRenderer)
			std::printf("Warning: %s is a software renderer: OpenGL runs on the processor, and "
			            "frame rates say little about a graphics card\n",
			            renderer.c_str());
	}
	std::fflush(stdout);
}

// The interval the driver reports back; where it does not say, the one asked.
std::string CommandLineRun::SwapIntervalText() const
{
	if (reportedInterval >= 0)
		return std::to_string(reportedInterval);
	return std::to_string(swapInterval) + " (asked; the driver does not say)";
}

std::string CommandLineRun::RefreshRateText() const
{
	if (!displayShown)
		return "none (no display)";
	if (refreshRate <= 0)
		return "unknown (the display does not say)";
	char text[32];
	std::snprintf(text, sizeof text, "%.2f Hz", double(refreshRate));
	return text;
}

status_t CommandLineRun::ThreadEntry(void* run)
{
	static_cast<CommandLineRun*>(run)->Measure();
	return B_OK;
}

// The run starts once every copy is in the scene, at a swap it saw: the log
// is set first, and the frame that swap ends is the first to hold them all.
void CommandLineRun::Measure()
{
	{
		const WindowLock lock(window);
		if (!lock.IsLocked())
			return;
		view->SetSwapLog(&swapLog);
	}

	size_t start = 0;
	bool done = AwaitCopies(&start);
	if (done)
		done = options.benchmarkTime > 0
		           ? RunBenchmark(start)
		           : AwaitSwaps(start + kSwapsBeforePicture, kFirstFrameTimeout);
	if (done && !options.screenshotPath.empty())
		done = SavePicture();
	if (const WindowLock lock(window); lock.IsLocked())
		view->SetSwapLog(nullptr);
	if (done)
		be_app->PostMessage(B_QUIT_REQUESTED);
}

// The copies go into the scene on the window's thread; once they are all in,
// the swaps noted so far are put in *start.
bool CommandLineRun::AwaitCopies(size_t* start)
{
	while (true) {
		bool allIn = false;
		{
			const WindowLock lock(window);
			if (!lock.IsLocked())
				break;
			allIn = CopiesIn(start);
		}
		if (allIn)
			return true;
		if (!WaitUntil(system_time() + kPollInterval))
			break;
	}
	Fail("the window closed before the run was over");
	return false;
}

// With the window locked: whether every copy is in the scene, and the swaps
// noted so far in *start.
bool CommandLineRun::CopiesIn(size_t* start)
{
	bool allIn = false;
	{
		const BAutolock listLock(view->objectListLock);
		allIn = view->objectList.CountItems() >= options.copies;
	}
	view->LockGL();
	*start = swapLog.size();
	view->UnlockGL();
	return allIn;
}

// False, and the run failed, when the window goes first, or when the frames
// do not come in time and they had to.
bool CommandLineRun::AwaitSwaps(size_t count, bigtime_t timeout, bool mustCome)
{
	const bigtime_t begun = system_time();
	const bigtime_t deadline = begun + timeout;
	while (true) {
		const size_t swaps = SwapsUpTo(std::numeric_limits<bigtime_t>::max());
		if (swaps >= count)
			return true;
		if (swaps == size_t(-1) || !WaitUntil(system_time() + kPollInterval)) {
			Fail("the window closed before the run was over");
			return false;
		}
		// A lock held by a slow frame can keep the look past the deadline:
		// the line says how long it waited.
		const bigtime_t now = system_time();
		if (now > deadline && !mustCome)
			return true;
		if (now > deadline) {
			Fail("the view showed no frames within " +
			     std::to_string((now - begun + 500000) / 1000000) + " seconds");
			return false;
		}
	}
}

// True once the time has come, or when it had come already; false when the
// run is stopped first.
bool CommandLineRun::WaitUntil(bigtime_t time)
{
	const status_t waited = acquire_sem_etc(stopSem, 1, B_ABSOLUTE_TIMEOUT, time);
	return waited == B_TIMED_OUT || waited == B_WOULD_BLOCK;
}

// The frames of the warm-up are left out: the run starts at its last swap.
bool CommandLineRun::RunBenchmark(size_t first)
{
	if (!SkipWarmUp(&first) || !AwaitSwaps(first + 1, kFirstFrameTimeout))
		return false;
	const bigtime_t startProcessor = processTime();
	bigtime_t start = 0;
	{
		const WindowLock lock(window);
		if (!lock.IsLocked())
			return false;
		view->LockGL();
		start = swapLog[first];
		view->UnlockGL();
	}

	const bigtime_t end = start + options.benchmarkTime;
	std::FILE* progress = options.json ? stderr : stdout;
	size_t counted = first + 1;
	for (bigtime_t mark = start + kProgressInterval; mark < end; mark += kProgressInterval) {
		const size_t swaps = WaitUntil(mark) ? SwapsUpTo(mark) : size_t(-1);
		if (swaps == size_t(-1)) {
			Fail("the window closed before the benchmark was over");
			return false;
		}
		std::fprintf(progress, "%zu frames in %.1f seconds = %.1f frames per second\n",
		             swaps - counted, kProgressInterval / 1e6,
		             (swaps - counted) * 1e6 / kProgressInterval);
		std::fflush(progress);
		counted = swaps;
	}
	if (!WaitUntil(end)) {
		Fail("the window closed before the benchmark was over");
		return false;
	}
	// A run shorter than a frame measures the one frame it began with; a
	// scene that came to rest (a shell stopped by a click) has no more frames
	// to wait for.
	if (!AwaitSwaps(first + 2, kRestTimeout, false))
		return false;
	std::vector<bigtime_t> swaps;
	if (!RunEnd(first, end, &swaps)) {
		Fail("the window closed before the benchmark was over");
		return false;
	}
	PrintSummary(swaps, processTime() - startProcessor);
	return SaveFrameTimes(swaps);
}

// The scene's copies as the run ended, and its swaps in *swaps: from the
// first up to the end, and at least two. False when the window has gone.
bool CommandLineRun::RunEnd(size_t first, bigtime_t end, std::vector<bigtime_t>* swaps)
{
	const WindowLock lock(window);
	if (!lock.IsLocked())
		return false;
	{
		const BAutolock listLock(view->objectListLock);
		sceneCopies = view->objectList.CountItems();
	}
	view->LockGL();
	const auto least = swapLog.begin() + std::min(first + 2, swapLog.size());
	swaps->assign(swapLog.begin() + first,
	              std::max(std::upper_bound(swapLog.begin(), swapLog.end(), end), least));
	view->UnlockGL();
	return true;
}

// *first becomes the warm-up's last swap, once it is over: the frames end
// at the swaps that follow it (none while the picture rests).
bool CommandLineRun::SkipWarmUp(size_t* first)
{
	if (options.warmUpTime == 0)
		return true;
	if (!AwaitSwaps(*first + 1, kFirstFrameTimeout))
		return false;
	bigtime_t end = 0;
	{
		const WindowLock lock(window);
		if (!lock.IsLocked())
			return false;
		view->LockGL();
		end = swapLog[*first] + options.warmUpTime;
		view->UnlockGL();
	}
	const size_t swaps = WaitUntil(end) ? SwapsUpTo(end) : size_t(-1);
	if (swaps == size_t(-1)) {
		Fail("the window closed before the benchmark was over");
		return false;
	}
	*first = swaps - 1;
	return true;
}

// The swaps that returned by the time; size_t(-1) once the window is gone.
size_t CommandLineRun::SwapsUpTo(bigtime_t time)
{
	const WindowLock lock(window);
	if (!lock.IsLocked())
		return size_t(-1);
	view->LockGL();
	const size_t swaps = std::upper_bound(swapLog.begin(), swapLog.end(), time) - swapLog.begin();
	view->UnlockGL();
	return swaps;
}

void CommandLineRun::PrintSummary(const std::vector<bigtime_t>& swaps, bigtime_t processor) const
{
	const FrameStatistics statistics(swaps);
	const double processorMs =
	    statistics.Frames() > 0 ? processor / 1e3 / double(statistics.Frames()) : 0;
	const double meanFps = statistics.MeanFramesPerSecond();
	if (!options.json) {
		std::printf("%lld frames in %.2f seconds = %.1f frames per second on average "
		            "(after a warm-up of %.1f s, left out)\n"
		            "Frame time: median %.2f ms, 95th percentile %.2f ms, 99th percentile %.2f "
		            "ms, worst %.2f ms\n"
		            "1 %% low: %.1f frames per second, 0.1 %% low: %.1f frames per second\n"
		            "Processor time: %.2f ms per frame (the whole process)\n",
		            static_cast<long long>(statistics.Frames()), statistics.Seconds(), meanFps,
		            options.warmUpTime / 1e6, statistics.MedianMs(), statistics.PercentileMs(95),
		            statistics.PercentileMs(99), statistics.WorstMs(),
		            statistics.LowFramesPerSecond(1), statistics.LowFramesPerSecond(0.1),
		            processorMs);
		PrintWarnings(meanFps);
		std::fflush(stdout);
		return;
	}
	BJsonObject frameTime;
	frameTime.AddDouble("median", statistics.MedianMs());
	frameTime.AddDouble("p95", statistics.PercentileMs(95));
	frameTime.AddDouble("p99", statistics.PercentileMs(99));
	frameTime.AddDouble("worst", statistics.WorstMs());
	BJsonObject benchmark;
	benchmark.AddString("measured_at", "swap");
	benchmark.AddDouble("warm_up_seconds", options.warmUpTime / 1e6);
	benchmark.AddInt64("copies", options.copies);
	benchmark.AddInt64("copies_in_scene", sceneCopies);
	benchmark.AddInt64("frames", statistics.Frames());
	benchmark.AddDouble("seconds", statistics.Seconds());
	benchmark.AddDouble("mean_fps", meanFps);
	benchmark.AddObject("frame_time_ms", frameTime);
	benchmark.AddDouble("one_percent_low_fps", statistics.LowFramesPerSecond(1));
	benchmark.AddDouble("point_one_percent_low_fps", statistics.LowFramesPerSecond(0.1));
	benchmark.AddDouble("processor_ms_per_frame", processorMs);
	benchmark.AddInt64("first_swap_us", swaps.empty() ? 0 : swaps.front());
	benchmark.AddInt64("last_swap_us", swaps.empty() ? 0 : swaps.back());
	benchmark.AddBool("swap_interval_not_held", IntervalNotHeld(meanFps));
	BJsonObject all;
	all.AddObject("info", FactsObject());
	all.AddObject("benchmark", benchmark);
	std::printf("%s\n", all.Flatten().c_str());
	std::fflush(stdout);
}

// Frames faster than the refresh rate over the interval allows: the display
// shows them as they come, whatever the driver says it holds (a virtual X
// server does). Unknowable where the display tells no refresh rate.
bool CommandLineRun::IntervalNotHeld(double framesPerSecond) const
{
	const int32 interval = reportedInterval >= 0 ? reportedInterval : swapInterval;
	return interval > 0 && refreshRate > 0 &&
	       framesPerSecond > kHeldTolerance * refreshRate / interval;
}

void CommandLineRun::PrintWarnings(double framesPerSecond) const
{
	if (IntervalNotHeld(framesPerSecond)) {
		const int32 interval = reportedInterval >= 0 ? reportedInterval : swapInterval;
		std::printf("Warning: the display does not hold the swap interval: %.1f frames per "
		            "second, where an interval of %d at %.2f Hz allows %.1f\n",
		            framesPerSecond, int(interval), double(refreshRate),
		            double(refreshRate) / interval);
	}
	if (compositorPaced)
		std::printf("Warning: the compositor paces the frames: the frame rate is at most its "
		            "own, whatever the swap interval\n");
}

bool CommandLineRun::SaveFrameTimes(const std::vector<bigtime_t>& swaps)
{
	std::string reason;
	if (options.frameTimesPath.empty() ||
	    FrameTimesFile::Write(options.frameTimesPath, swaps, &reason))
		return true;
	FrameTimesFailed(reason);
	return false;
}

void CommandLineRun::FrameTimesFailed(const std::string& reason)
{
	Fail("cannot write the frame times to \"" + options.frameTimesPath + "\": " + reason);
}

bool CommandLineRun::SavePicture()
{
	std::string reason;
	status_t saved = B_OK;
	{
		const WindowLock lock(window);
		if (!lock.IsLocked()) {
			Fail("the window closed before the picture was taken");
			return false;
		}
		saved = view->SaveFrame(options.screenshotPath.c_str(), &reason);
	}
	if (saved != B_OK) {
		FailToWrite(reason);
		return false;
	}
	return true;
}

void CommandLineRun::FailToWrite(const std::string& reason)
{
	Fail("cannot write the picture to \"" + StartOptions::Shown(options.screenshotPath) +
	     "\": " + reason);
}

void CommandLineRun::StoppedBy(int32 signal)
{
	stopSignal = signal;
}

// Once a signal has asked the program to quit, whatever failed after it failed
// because of it.
void CommandLineRun::Fail(const std::string& message)
{
	const int32 signal = stopSignal;
	const char* signalName = signal != 0 ? sigabbrev_np(signal) : nullptr;
	if (signalName != nullptr)
		std::fprintf(stderr, "whorlex: the run was stopped by SIG%s\n", signalName);
	else
		std::fprintf(stderr, "whorlex: %s\n", message.c_str());
	exitStatus = 1;
	be_app->PostMessage(B_QUIT_REQUESTED);
}
