// Watchdog: ends a test program that hangs. It watches a step that must
// finish; when the step has not finished after a few seconds, it prints every
// thread's stack (through gdb) and ends the program with a failure, since
// threads caught in a deadlock can never be unwound into a plain failed test.
#ifndef WHORLEX_TESTS_WATCHDOG_H
#define WHORLEX_TESTS_WATCHDOG_H

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include <sys/prctl.h>
#include <unistd.h>

class Watchdog
{
public:
	explicit Watchdog(std::string step, double seconds = 8)
	    : fThread([this, step = std::move(step), seconds] { Watch(step, seconds); })
	{
	}
	~Watchdog()
	{
		{
			std::lock_guard lock(fMutex);
			fFinished = true;
		}
		fChanged.notify_one();
		fThread.join();
	}

private:
	void Watch(const std::string& step, double seconds)
	{
		std::unique_lock lock(fMutex);
		if (fChanged.wait_for(lock, std::chrono::duration<double>(seconds),
		                      [this] { return fFinished; }))
			return;
		std::fprintf(stderr, "HANG: %s did not finish within %.0f s; the threads' stacks:\n",
		             step.c_str(), seconds);
		std::fflush(stderr);
		// gdb runs as a child of this process, which it may trace only when
		// allowed to.
		prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY);
		std::string gdb = "gdb -q -batch -nx -p " + std::to_string(getpid()) +
		                  " -ex 'thread apply all bt' </dev/null 1>&2";
		if (std::system(gdb.c_str()) != 0)
			std::fprintf(stderr, "HANG: gdb could not show the stacks\n");
		std::_Exit(1);
	}

	std::mutex fMutex; // guards fFinished
	std::condition_variable fChanged;
	bool fFinished = false;
	std::thread fThread; // last: it starts watching once the rest exists
};

#endif
