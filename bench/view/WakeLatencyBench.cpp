// From setEvent on a sleeping render thread to the start of the next
// DrawFrame, against the bare hand-over of a kit semaphore from one thread to
// a thread blocked on it, in the same run.
#include <Window.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "BenchApplication.h"
#include "CountingView.h"
#include "Percentiles.h"

namespace {

// Times two kinds of wake-up over the same number of rounds and reduces each to a median, a 90th
// percentile and a worst case. In both, the measuring thread waits until the other is seen asleep,
// reads the clock, signals, and yields in a loop until the other shows that it ran. The exit
// status depends on the view's median alone.
constexpr int kRounds = 1000;
constexpr bigtime_t kTarget = 1000; // microseconds, for the median

struct Spread
{
	bigtime_t median;
	bigtime_t p90;
	bigtime_t worst;
};

Spread spreadOf(const std::vector<bigtime_t>& samples)
{
	const Percentiles spread(std::vector<double>(samples.begin(), samples.end()));
	// The casts drop fractions: a median of 999.5 would become 999 and meet the target of 1000.
	return {bigtime_t(spread.Median()), bigtime_t(spread.Percentile(90)),
	        bigtime_t(spread.Highest())};
}

// A waiting thread takes the count below zero, so one sleeper reads as -1. If the call fails,
// count stays 0 and reads as not blocked.
bool blockedOn(sem_id sem)
{
	int32 count = 0;
	get_sem_count(sem, &count);
	return count < 0;
}

std::vector<bigtime_t> semaphoreHandOver()
{
	const sem_id go = create_sem(0, "bench go");
	std::atomic<bigtime_t> woke{0};
	std::atomic<bool> stop{false};
	std::thread sleeper([&] {
		while (acquire_sem(go) == B_OK && !stop)
			woke = system_time();
	});
	std::vector<bigtime_t> latencies;
	for (int round = 0; round < kRounds; round++) {
		while (!blockedOn(go))
			snooze(100);
		snooze(1000);
		// Cleared while the sleeper is blocked, so the previous round's time cannot end the wait
		// below; 0 means not yet woken.
		woke = 0;
		const bigtime_t start = system_time();
		release_sem(go);
		while (woke == 0)
			std::this_thread::yield();
		latencies.push_back(woke - start);
	}
	// Set before the last release, so the sleeper wakes, sees it and leaves its loop.
	stop = true;
	release_sem(go);
	sleeper.join();
	delete_sem(go);
	return latencies;
}

std::vector<bigtime_t> viewWakeUp()
{
	CountingView* view = new CountingView(BRect(0, 0, 296, 290));
	stopSpinning(view);
	BWindow* window = showInWindow(view, 296, 290);
	view->EnableDirectMode(true);
	std::vector<bigtime_t> latencies;
	for (int round = 0; round < kRounds; round++) {
		while (!renderThreadSleeps(view))
			snooze(100);
		snooze(1000);
		// Read before the signal; a quick frame could otherwise be missed and the wait never end.
		const long frames = view->frames;
		const bigtime_t start = system_time();
		view->redrawPending = true;
		setEvent(view->redrawSem);
		while (view->frames == frames)
			std::this_thread::yield();
		// Takes the start the view recorded, so the delay of this thread's polling stays out.
		latencies.push_back(view->lastFrameStart - start);
	}
	window->Lock();
	window->Quit();
	return latencies;
}

void print(const char* what, const Spread& spread)
{
	std::printf("  %-34s median %5lld us   90%% %5lld us   worst %6lld us\n", what,
	            (long long)spread.median, (long long)spread.p90, (long long)spread.worst);
}

int bench()
{
	const Spread baseline = spreadOf(semaphoreHandOver());
	const Spread view = spreadOf(viewWakeUp());
	std::printf("wake-up latency over %d rounds\n", kRounds);
	print("semaphore hand-over (baseline)", baseline);
	print("setEvent to DrawFrame", view);
	std::printf("  ratio of medians, view / baseline: %.2f\n",
	            double(view.median) / std::max<bigtime_t>(baseline.median, 1));
	std::printf("  median against the 1 ms target:    %.2f  %s\n", double(view.median) / kTarget,
	            view.median < kTarget ? "met" : "MISSED");
	return view.median < kTarget ? 0 : 1;
}

} // namespace

int main()
{
	BenchApplication application(bench);
	return application.RunBench();
}
