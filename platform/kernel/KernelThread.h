// KernelThread: the kit-private record of a thread made by spawn_thread, and
// the table of the threads that have not ended. The system thread exists from
// spawn on (so its name shows in top and gdb) but parks until it is resumed.
// An ended thread leaves the table at once; its exit value goes to the waiters
// it has, or, when it has none, to the kept values of ended threads for a
// later wait. It never runs the entry function before Resume or Wait.
#ifndef _KIT_KERNEL_THREAD_H
#define _KIT_KERNEL_THREAD_H

#include <OS.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace BPrivate {

class KernelThread
{
public:
	KernelThread(thread_id id, thread_func function, const char* name, void* data);

	// Makes the parked thread and gives its id: B_NO_MEMORY when the system
	// refuses a thread or every id is used.
	static thread_id Spawn(thread_func function, const char* name, void* data);
	// A thread that has not ended.
	static std::shared_ptr<KernelThread> Find(thread_id id);
	static thread_id FindNamed(const char* name);
	// Waits for the thread's end and gives its exit value, or gives the value
	// kept for it when it ended before: B_BAD_THREAD_ID when it is unknown,
	// was waited for already, or ended too long ago.
	static status_t WaitFor(thread_id id, status_t* exitValue);
	// The calling thread's id; a thread not made by spawn_thread (the main
	// thread, say) gets one on its first call.
	static thread_id CurrentId();
	// How many threads the table holds: those spawned and not ended.
	static size_t Count();

	// B_BAD_THREAD_ID once the thread has ended.
	status_t Resume();

private:
	enum class State { Parked, Running, Finished };

	status_t StartSystemThread(const std::shared_ptr<KernelThread>& self);
	// Starts a parked thread, waits for its end, gives its exit value and
	// forgets the id. A thread cannot wait for itself (B_BAD_VALUE).
	status_t Wait(status_t* exitValue);
	void Body();

	const thread_id fId;
	const thread_func fFunction;
	const std::string fName; // cut to B_OS_NAME_LENGTH - 1 bytes
	void* const fData;
	// Guards fState, fExitValue and fWaiters; fChanged signals every change of
	// state. Only the kept exit values' lock is taken while it is held.
	std::mutex fMutex;
	std::condition_variable fChanged;
	State fState;
	status_t fExitValue;
	int32 fWaiters;
};

} // namespace BPrivate

#endif
