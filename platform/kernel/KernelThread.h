// KernelThread: the kit-private record of a thread made by spawn_thread, and
// the table of them. The system thread exists from spawn on (so its name shows
// in top and gdb) but parks until it is resumed; its exit value is kept until
// someone waits for it, or, for a thread that nobody will wait for, until it
// ends. It never runs the entry function before Resume or Wait.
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
	static std::shared_ptr<KernelThread> Find(thread_id id);
	static thread_id FindNamed(const char* name);
	// The calling thread's id; a thread not made by spawn_thread (the main
	// thread, say) gets one on its first call.
	static thread_id CurrentId();
	// For a thread that nobody will wait for (a looper's, once the looper has
	// deleted itself): its record goes when it ends, unless a thread already
	// waits for it, which then gets the exit value as usual.
	static void ForgetOnEnd(thread_id id);
	// How many records the table holds.
	static size_t Count();

	// B_BAD_THREAD_ID once the thread has ended.
	status_t Resume();
	// Starts a parked thread, waits for its end, gives its exit value and
	// forgets the id. A thread cannot wait for itself (B_BAD_VALUE).
	status_t Wait(status_t* exitValue);

	const std::string& Name() const { return fName; }

private:
	enum class State { Parked, Running, Finished };

	status_t StartSystemThread(const std::shared_ptr<KernelThread>& self);
	void Body();

	const thread_id fId;
	const thread_func fFunction;
	const std::string fName; // cut to B_OS_NAME_LENGTH - 1 bytes
	void* const fData;
	// Guards fState, fExitValue, fWaiters and fForgetOnEnd; fChanged signals
	// every change of state. Nothing else is locked while it is held.
	std::mutex fMutex;
	std::condition_variable fChanged;
	State fState;
	status_t fExitValue;
	int32 fWaiters;
	bool fForgetOnEnd;
};

} // namespace BPrivate

#endif
