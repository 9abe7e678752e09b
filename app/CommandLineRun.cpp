// CommandLineRun: see CommandLineRun.h. Everything it prints goes to standard
// output, but for --json, where standard output holds the one JSON object
// and the progress lines go to standard error. A failure is one line on
// standard error, and the exit status 1.
#include "CommandLineRun.h"

#include "FrameStatistics.h"
#include "ObjectView.h"
#include "QuentleWindow.h"
#include "TriangleObject.h"

#include <Application.h>
#include <InterfaceDefs.h>
#include <Message.h>

#include <algorithm>
#include <cstdio>

#include <sys/resource.h>

namespace {

constexpr bigtime_t kProgressInterval = 5000000;
// How long a run waits for the view's first frames before it gives up.
constexpr bigtime_t kFirstFrameTimeout = 30000000;
constexpr bigtime_t kPollInterval = 5000;
// The counter needs six frame-rate samples after the first frame: by the
// tenth swap the picture shows it.
constexpr size_t kSwapsBeforePicture = 10;

const char* const kSoftwareRenderers[] = {"llvmpipe", "softpipe", "swrast"};

// Every thread of the process, Mesa's workers too, in microseconds.
bigtime_t processorTime()
{
	rusage usage{};
	getrusage(RUSAGE_SELF, &usage);
	auto micro = [](const timeval& time) {
		return bigtime_t(time.tv_sec) * 1000000 + time.tv_usec;
	};
	return micro(usage.ru_utime) + micro(usage.ru_stime);
}

} // namespace

CommandLineRun::CommandLineRun(const StartOptions& options, QuentleWindow* window)
    : options(options), window(window), view(nullptr), swapInterval(0), softwareRenderer(false),
      sceneCopies(0), stopSem(create_sem(0, "command line stop")), thread(-1), exitStatus(0)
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
	if (!FindView())
		return;
	const bool measuring = options.RunsOnItsOwn();
	if (measuring && !ModelReadable()) {
		Fail(std::string("nothing to show: the model file \"") + quentlePath +
		     "\" could not be read");
		return;
	}
	if (options.info || options.json || measuring) {
		if (!ReadFacts()) {
			Fail("no usable OpenGL: the view has no renderer");
			return;
		}
		// In JSON the facts are one object with the benchmark's summary.
		if (options.json ? options.benchmarkTime == 0 : options.info)
			PrintFacts();
	}
	AddCopies();
	SizeView();
	if (options.fullScreen)
		window->SetFullScreen(true);
	if (measuring) {
		thread = spawn_thread(ThreadEntry, "command line", B_NORMAL_PRIORITY, this);
		resume_thread(thread);
	}
}

// The window may have closed and been deleted meanwhile: the kit refuses the
// lock of a looper that is gone and reads nothing of it, as Be code relies
// on. The undefined-behaviour checker would read the object's type at the
// call itself, so it is left out of this one call.
__attribute__((no_sanitize("vptr"))) bool CommandLineRun::LockWindow()
{
	return window->Lock();
}

bool CommandLineRun::FindView()
{
	if (!LockWindow())
		return false;
	view = dynamic_cast<ObjectView*>(window->FindView("objectView"));
	window->Unlock();
	return view != nullptr;
}

// The first copy is loaded by now: a model it could not read leaves it empty.
bool CommandLineRun::ModelReadable()
{
	if (!LockWindow())
		return false;
	view->objectListLock.Lock();
	auto* first = static_cast<TriangleObject*>(view->objectList.ItemAt(0));
	const bool readable = first != nullptr && first->model->strips.count() > 0;
	view->objectListLock.Unlock();
	window->Unlock();
	return readable;
}

// The copies beside the first come in one message, and go into the scene at
// once.
void CommandLineRun::AddCopies()
{
	if (options.copies <= 1 || !LockWindow())
		return;
	BMessage add(ObjectView::kAddModel);
	add.AddInt32("count", options.copies - 1);
	window->PostMessage(&add, view);
	window->Unlock();
}

// The menu bar keeps its height: the window grows by what the view must.
void CommandLineRun::SizeView()
{
	if (options.viewWidth == 0 || !LockWindow())
		return;
	const float barHeight = window->Bounds().Height() - view->Bounds().Height();
	window->ResizeTo(float(options.viewWidth - 1), barHeight + float(options.viewHeight - 1));
	window->Unlock();
}

bool CommandLineRun::ReadFacts()
{
	if (!LockWindow())
		return false;
	view->GetRendererInfo(&vendor, &renderer, &glVersion, &swapInterval);
	window->Unlock();
	platform = display_platform();
	softwareRenderer =
	    std::any_of(std::begin(kSoftwareRenderers), std::end(kSoftwareRenderers),
	                [&](const char* name) { return renderer.find(name) != std::string::npos; });
	return !renderer.empty();
}

BJsonObject CommandLineRun::FactsObject() const
{
	BJsonObject facts;
	facts.AddString("vendor", vendor.c_str());
	facts.AddString("renderer", renderer.c_str());
	facts.AddString("version", glVersion.c_str());
	facts.AddString("platform", platform.c_str());
	facts.AddInt64("swap_interval", swapInterval);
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
		            "Display platform: %s\nSwap interval: %d\n",
		            vendor.c_str(), renderer.c_str(), glVersion.c_str(), platform.c_str(),
		            int(swapInterval));
		if (softwareRenderer)
			std::printf("Warning: %s is a software renderer: OpenGL runs on the processor, and "
			            "frame rates say little about a graphics card\n",
			            renderer.c_str());
	}
	std::fflush(stdout);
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
	if (!LockWindow())
		return;
	view->SetSwapLog(&swapLog);
	window->Unlock();

	size_t start = 0;
	bool done = AwaitCopies(&start);
	if (done)
		done = options.benchmarkTime > 0
		           ? RunBenchmark(start)
		           : AwaitSwaps(start + kSwapsBeforePicture, kFirstFrameTimeout);
	if (done && !options.screenshotPath.empty())
		done = SavePicture();
	if (LockWindow()) {
		view->SetSwapLog(nullptr);
		window->Unlock();
	}
	if (done)
		be_app->PostMessage(B_QUIT_REQUESTED);
}

// The copies go into the scene on the window's thread; once they are all in,
// the swaps noted so far are put in *start.
bool CommandLineRun::AwaitCopies(size_t* start)
{
	while (true) {
		if (!LockWindow())
			break;
		view->objectListLock.Lock();
		const bool allIn = view->objectList.CountItems() >= options.copies;
		view->objectListLock.Unlock();
		view->LockGL();
		*start = swapLog.size();
		view->UnlockGL();
		window->Unlock();
		if (allIn)
			return true;
		if (!WaitUntil(system_time() + kPollInterval))
			break;
	}
	Fail("the window closed before the run was over");
	return false;
}

// False, and the run failed, when the frames do not come in time or the
// window goes first.
bool CommandLineRun::AwaitSwaps(size_t count, bigtime_t timeout)
{
	const bigtime_t deadline = system_time() + timeout;
	while (true) {
		const size_t swaps = CountSwaps();
		if (swaps >= count)
			return true;
		if (swaps == size_t(-1) || !WaitUntil(system_time() + kPollInterval)) {
			Fail("the window closed before the run was over");
			return false;
		}
		if (system_time() > deadline) {
			Fail("the view showed no frames within " + std::to_string(timeout / 1000000) +
			     " seconds");
			return false;
		}
	}
}

// The swaps so far; size_t(-1) once the window is gone.
size_t CommandLineRun::CountSwaps()
{
	if (!LockWindow())
		return size_t(-1);
	view->LockGL();
	const size_t count = swapLog.size();
	view->UnlockGL();
	window->Unlock();
	return count;
}

// True once the time has come; false when the run is stopped first. A time
// already past (a frame of thousands of copies outlasts a progress line's
// interval) has come: the semaphore answers that it would block.
bool CommandLineRun::WaitUntil(bigtime_t time)
{
	const status_t waited = acquire_sem_etc(stopSem, 1, B_ABSOLUTE_TIMEOUT, time);
	return waited == B_TIMED_OUT || waited == B_WOULD_BLOCK;
}

bool CommandLineRun::RunBenchmark(size_t first)
{
	if (!AwaitSwaps(first + 1, kFirstFrameTimeout))
		return false;
	const bigtime_t startProcessor = processorTime();
	if (!LockWindow())
		return false;
	view->LockGL();
	const bigtime_t start = swapLog[first];
	view->UnlockGL();
	window->Unlock();

	const bigtime_t end = start + options.benchmarkTime;
	std::FILE* progress = options.json ? stderr : stdout;
	size_t counted = first + 1;
	for (bigtime_t mark = start + kProgressInterval; mark < end; mark += kProgressInterval) {
		if (!WaitUntil(mark) || !LockWindow()) {
			Fail("the window closed before the benchmark was over");
			return false;
		}
		view->LockGL();
		const size_t swaps =
		    std::upper_bound(swapLog.begin(), swapLog.end(), mark) - swapLog.begin();
		view->UnlockGL();
		window->Unlock();
		std::fprintf(progress, "%zu frames in %.1f seconds = %.1f frames per second\n",
		             swaps - counted, kProgressInterval / 1e6,
		             (swaps - counted) * 1e6 / kProgressInterval);
		std::fflush(progress);
		counted = swaps;
	}
	if (!WaitUntil(end) || !LockWindow()) {
		Fail("the window closed before the benchmark was over");
		return false;
	}
	view->objectListLock.Lock();
	sceneCopies = view->objectList.CountItems();
	view->objectListLock.Unlock();
	view->LockGL();
	std::vector<bigtime_t> swaps(swapLog.begin() + first,
	                             std::upper_bound(swapLog.begin(), swapLog.end(), end));
	view->UnlockGL();
	window->Unlock();
	PrintSummary(swaps, processorTime() - startProcessor);
	return true;
}

void CommandLineRun::PrintSummary(const std::vector<bigtime_t>& swaps, bigtime_t processor) const
{
	const FrameStatistics statistics(swaps);
	const double processorMs =
	    statistics.Frames() > 0 ? processor / 1e3 / double(statistics.Frames()) : 0;
	if (!options.json) {
		std::printf("%lld frames in %.2f seconds = %.1f frames per second on average\n"
		            "Frame time: median %.2f ms, 95th percentile %.2f ms, 99th percentile %.2f "
		            "ms, worst %.2f ms\n"
		            "1 %% low: %.1f frames per second\n"
		            "Processor time: %.2f ms per frame (the whole process)\n",
		            static_cast<long long>(statistics.Frames()), statistics.Seconds(),
		            statistics.MeanFramesPerSecond(), statistics.MedianMs(),
		            statistics.PercentileMs(95), statistics.PercentileMs(99), statistics.WorstMs(),
		            statistics.OnePercentLowFramesPerSecond(), processorMs);
		std::fflush(stdout);
		return;
	}
	BJsonObject frameTime;
	frameTime.AddDouble("median", statistics.MedianMs());
	frameTime.AddDouble("p95", statistics.PercentileMs(95));
	frameTime.AddDouble("p99", statistics.PercentileMs(99));
	frameTime.AddDouble("worst", statistics.WorstMs());
	BJsonObject benchmark;
	benchmark.AddInt64("copies", options.copies);
	benchmark.AddInt64("copies_in_scene", sceneCopies);
	benchmark.AddInt64("frames", statistics.Frames());
	benchmark.AddDouble("seconds", statistics.Seconds());
	benchmark.AddDouble("mean_fps", statistics.MeanFramesPerSecond());
	benchmark.AddObject("frame_time_ms", frameTime);
	benchmark.AddDouble("one_percent_low_fps", statistics.OnePercentLowFramesPerSecond());
	benchmark.AddDouble("processor_ms_per_frame", processorMs);
	benchmark.AddInt64("first_swap_us", swaps.empty() ? 0 : swaps.front());
	benchmark.AddInt64("last_swap_us", swaps.empty() ? 0 : swaps.back());
	BJsonObject all;
	all.AddObject("info", FactsObject());
	all.AddObject("benchmark", benchmark);
	std::printf("%s\n", all.Flatten().c_str());
	std::fflush(stdout);
}

bool CommandLineRun::SavePicture()
{
	if (!LockWindow()) {
		Fail("the window closed before the picture was taken");
		return false;
	}
	std::string reason;
	const status_t saved = view->SaveFrame(options.screenshotPath.c_str(), &reason);
	window->Unlock();
	if (saved != B_OK) {
		Fail("cannot write the picture to \"" + options.screenshotPath + "\": " + reason);
		return false;
	}
	return true;
}

void CommandLineRun::Fail(const std::string& message)
{
	std::fprintf(stderr, "whorlex: %s\n", message.c_str());
	exitStatus = 1;
	be_app->PostMessage(B_QUIT_REQUESTED);
}
