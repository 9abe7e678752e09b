// BenchApplication: runs a benchmark on a thread of its own while the
// application's event loop runs on the main thread, as in the program, and
// ends the application when the benchmark is done. It measures nothing itself.
#ifndef WHORLEX_BENCH_BENCHAPPLICATION_H
#define WHORLEX_BENCH_BENCHAPPLICATION_H

#include <Application.h>

#include <functional>
#include <thread>

class BenchApplication : public BApplication
{
public:
	explicit BenchApplication(std::function<int()> bench);

	void ReadyToRun() override;
	// Runs the event loop until the benchmark ends; its exit status.
	int RunBench();

private:
	std::function<int()> fBench;
	std::thread fThread;
	int fStatus;
};

#endif
