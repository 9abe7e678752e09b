// ExitValues: the exit values of threads that ended before anyone waited for
// them, kept for a later wait_for_thread. It keeps the most recent kKept and
// lets the oldest go, so a program that never waits for its threads keeps no
// more than that. It never calls out while its lock is held.
#ifndef _KIT_EXIT_VALUES_H
#define _KIT_EXIT_VALUES_H

#include <OS.h>

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace BPrivate {

class ExitValues
{
public:
	// How many ended threads' values are kept at once.
	static constexpr size_t kKept = 1024;

	void Keep(thread_id thread, status_t exitValue);
	// The value, once: a second Take of the same thread finds nothing.
	std::optional<status_t> Take(thread_id thread);

private:
	// Guards fValues. The innermost lock: taken under a thread's own lock
	// (KernelThread::fMutex), never the other way round.
	std::mutex fMutex;
	std::deque<std::pair<thread_id, status_t>> fValues; // the oldest first
};

} // namespace BPrivate

#endif
