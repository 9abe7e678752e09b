// unwaited-threads-bench: the heap in use (mallinfo2) and the kit's table of
// threads while 100,000 short threads are spawned, resumed and left to end
// with nobody waiting for them, against the same number of threads that are
// waited for, in one run. Flat means the unwaited threads' heap stays where
// it was after the first checkpoint and beside the waited ones' (their ratio
// near 1), and the table holds no ended thread.
#include <KernelThread.h>
#include <OS.h>

#include <malloc.h>

#include <cstdint>
#include <cstdio>

namespace {

constexpr int kThreads = 100'000;
constexpr int kCheckpoints = 5;
// At most this many spawned and not yet ended, so the system's own limit on
// threads is never the question.
constexpr size_t kInFlight = 64;

status_t ReturnAtOnce(void*)
{
	return B_OK;
}

size_t HeapInUse()
{
	return mallinfo2().uordblks;
}

void WaitForTableBelow(size_t count)
{
	while (BPrivate::KernelThread::Count() > count)
		snooze(50);
}

// Heap in use after each fifth of the threads.
void Run(bool waited, size_t (&heap)[kCheckpoints])
{
	const size_t table = BPrivate::KernelThread::Count();
	for (int i = 0; i < kThreads; i++) {
		thread_id thread = spawn_thread(ReturnAtOnce, "short", B_NORMAL_PRIORITY, nullptr);
		resume_thread(thread);
		if (waited)
			wait_for_thread(thread, nullptr);
		else
			WaitForTableBelow(table + kInFlight);
		if ((i + 1) % (kThreads / kCheckpoints) == 0) {
			WaitForTableBelow(table);
			heap[(i + 1) / (kThreads / kCheckpoints) - 1] = HeapInUse();
		}
	}
}

} // namespace

int main()
{
	size_t waited[kCheckpoints];
	size_t unwaited[kCheckpoints];
	// The first run warms the allocator's arenas for both.
	Run(true, waited);
	Run(false, unwaited);
	Run(true, waited);
	std::printf("threads  heap waited  heap unwaited  ratio\n");
	for (int c = 0; c < kCheckpoints; c++) {
		std::printf("%7d  %11zu  %13zu  %5.3f\n", (c + 1) * (kThreads / kCheckpoints), waited[c],
		            unwaited[c], double(unwaited[c]) / double(waited[c]));
	}
	std::printf("unwaited heap growth from the first checkpoint to the last: %+lld bytes\n",
	            static_cast<long long>(unwaited[kCheckpoints - 1]) -
	                static_cast<long long>(unwaited[0]));
	std::printf("threads left in the table: %zu\n", BPrivate::KernelThread::Count());
	return 0;
}
