// ThreadSleeps: whether another thread has gone to sleep in the kernel, as a
// thread blocked in a lock does, told from /proc, and a thread started to
// block that way. It polls for a while (a thread on its way to its wait is
// not asleep yet) and then gives up.
#ifndef WHORLEX_TESTS_THREAD_SLEEPS_H
#define WHORLEX_TESTS_THREAD_SLEEPS_H

#include <OS.h>

#include <sys/types.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

inline bool threadSleeps(pid_t tid)
{
	for (int tries = 0; tries < 5000; tries++) {
		std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
		std::string line;
		std::getline(stat, line);
		const size_t end = line.rfind(')');
		if (end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'S')
			return true;
		snooze(1000);
	}
	return false;
}

// Starts a thread that runs the work, and returns once it sleeps (in the
// work's wait); *asleep tells whether it ever did.
inline std::thread startUntilAsleep(std::function<void()> work, bool* asleep)
{
	std::atomic<pid_t> tid{0};
	std::thread thread([&tid, work = std::move(work)] {
		tid = pid_t(syscall(SYS_gettid));
		work();
	});
	while (tid == 0)
		std::this_thread::yield();
	*asleep = threadSleeps(tid);
	return thread;
}

#endif
