// OS: the kernel services of the kit, on the C++ standard library. Semaphore
// and thread ids lead to their records through tables that are never
// destroyed; no call here holds a table's lock while it waits.
#include <OS.h>

#include "KernelThread.h"
#include "Registry.h"
#include "Semaphore.h"

#include <ThreadRules.h>

#include <chrono>
#include <memory>
#include <thread>

using BPrivate::KernelThread;
using BPrivate::Registry;
using BPrivate::Semaphore;

namespace {

Registry<Semaphore>& Semaphores()
{
	static auto* semaphores = new Registry<Semaphore>;
	return *semaphores;
}

// The deadline, in system_time microseconds, that the flags and timeout of
// acquire_sem_etc stand for; B_INFINITE_TIMEOUT when there is none.
bigtime_t DeadlineFor(uint32 flags, bigtime_t timeout)
{
	if ((flags & B_RELATIVE_TIMEOUT) != 0) {
		if (timeout <= 0)
			return 0;
		bigtime_t now = system_time();
		return timeout >= B_INFINITE_TIMEOUT - now ? B_INFINITE_TIMEOUT : now + timeout;
	}
	if ((flags & B_ABSOLUTE_TIMEOUT) != 0)
		return timeout;
	return B_INFINITE_TIMEOUT;
}

} // namespace

sem_id create_sem(int32 count, const char* name)
{
	if (count < 0)
		return B_BAD_VALUE;
	sem_id id = Semaphores().NewId();
	if (id < 0)
		return id;
	Semaphores().Add(id, std::make_shared<Semaphore>(count, name));
	return id;
}

status_t delete_sem(sem_id id)
{
	std::shared_ptr<Semaphore> semaphore = Semaphores().Remove(id);
	if (semaphore == nullptr)
		return B_BAD_SEM_ID;
	semaphore->Delete();
	return B_OK;
}

status_t acquire_sem(sem_id id)
{
	return acquire_sem_etc(id, 1, 0, 0);
}

status_t acquire_sem_etc(sem_id id, int32 count, uint32 flags, bigtime_t timeout)
{
	std::shared_ptr<Semaphore> semaphore = Semaphores().Find(id);
	if (semaphore == nullptr)
		return B_BAD_SEM_ID;
	const bigtime_t deadline = DeadlineFor(flags, timeout);
	THREAD_RULE(deadline == 0 || !BPrivate::ThreadRules::OnEventLoop(),
	            "the GUI thread never waits (acquire_sem)");
	return semaphore->Acquire(count, deadline);
}

status_t release_sem(sem_id id)
{
	return release_sem_etc(id, 1, 0);
}

status_t release_sem_etc(sem_id id, int32 count, uint32)
{
	std::shared_ptr<Semaphore> semaphore = Semaphores().Find(id);
	if (semaphore == nullptr)
		return B_BAD_SEM_ID;
	return semaphore->Release(count);
}

status_t get_sem_count(sem_id id, int32* count)
{
	if (count == nullptr)
		return B_BAD_VALUE;
	std::shared_ptr<Semaphore> semaphore = Semaphores().Find(id);
	if (semaphore == nullptr)
		return B_BAD_SEM_ID;
	*count = semaphore->Count();
	return B_OK;
}

// Linux lets an ordinary process lower its threads' priority only, so every
// thread of ours runs at the normal one.
thread_id spawn_thread(thread_func function, const char* name, int32, void* data)
{
	if (function == nullptr)
		return B_BAD_VALUE;
	return KernelThread::Spawn(function, name, data);
}

status_t resume_thread(thread_id thread)
{
	std::shared_ptr<KernelThread> record = KernelThread::Find(thread);
	return record == nullptr ? B_BAD_THREAD_ID : record->Resume();
}

status_t wait_for_thread(thread_id thread, status_t* exitValue)
{
	// A breach whether or not the thread has ended yet: that is a matter of timing.
	THREAD_RULE(!BPrivate::ThreadRules::OnEventLoop(), "the GUI thread never waits (wait_for_thread)");
	return KernelThread::WaitFor(thread, exitValue);
}

thread_id find_thread(const char* name)
{
	return name == nullptr ? KernelThread::CurrentId() : KernelThread::FindNamed(name);
}

bigtime_t system_time()
{
	using namespace std::chrono;
	return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

status_t snooze(bigtime_t microseconds)
{
	if (microseconds > 0)
		std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
	return B_OK;
}
