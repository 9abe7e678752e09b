// KernelThread: threads that start suspended, carry a name the system shows,
// leave the table when they end, and keep their exit value for wait_for_thread
// among the last ExitValues::kKept ended ones. The tables outlive every thread
// (they are never destroyed), so a thread still running at exit is safe.
#include "KernelThread.h"

#include "ExitValues.h"
#include "Registry.h"

#include <pthread.h>

#include <algorithm>
#include <system_error>
#include <thread>

namespace BPrivate {

namespace {

// The system shows at most 15 bytes of a thread's name.
constexpr size_t kSystemNameLength = 15;

Registry<KernelThread>& Threads()
{
	static auto* threads = new Registry<KernelThread>;
	return *threads;
}

ExitValues& Ended()
{
	static auto* ended = new ExitValues;
	return *ended;
}

// The id of the thread running here; 0 until it is first asked for.
thread_local thread_id tCurrentId = 0;

std::string CutName(const char* name, size_t length)
{
	std::string cut = name != nullptr ? name : "";
	cut.resize(std::min(cut.size(), length));
	return cut;
}

} // namespace

KernelThread::KernelThread(thread_id id, thread_func function, const char* name, void* data)
    : fId(id), fFunction(function), fName(CutName(name, B_OS_NAME_LENGTH - 1)), fData(data),
      fState(State::Parked), fExitValue(B_OK), fWaiters(0)
{
}

thread_id KernelThread::Spawn(thread_func function, const char* name, void* data)
{
	thread_id id = Threads().NewId();
	if (id < 0)
		return id;
	auto thread = std::make_shared<KernelThread>(id, function, name, data);
	status_t status = thread->StartSystemThread(thread);
	if (status != B_OK)
		return status;
	Threads().Add(id, std::move(thread));
	return id;
}

status_t KernelThread::StartSystemThread(const std::shared_ptr<KernelThread>& self)
{
	try {
		std::thread system([self] { self->Body(); });
		pthread_setname_np(system.native_handle(),
		                   CutName(fName.c_str(), kSystemNameLength).c_str());
		system.detach();
	} catch (const std::system_error&) {
		return B_NO_MEMORY;
	}
	return B_OK;
}

std::shared_ptr<KernelThread> KernelThread::Find(thread_id id)
{
	return Threads().Find(id);
}

thread_id KernelThread::FindNamed(const char* name)
{
	std::string wanted = CutName(name, B_OS_NAME_LENGTH - 1);
	return Threads().FindIdIf([&](const KernelThread& thread) { return thread.fName == wanted; });
}

status_t KernelThread::WaitFor(thread_id id, status_t* exitValue)
{
	if (std::shared_ptr<KernelThread> thread = Find(id))
		return thread->Wait(exitValue);
	// Gone from the table: its value was kept before it left, unless a
	// waiter took it.
	std::optional<status_t> kept = Ended().Take(id);
	if (!kept)
		return B_BAD_THREAD_ID;
	if (exitValue != nullptr)
		*exitValue = *kept;
	return B_OK;
}

size_t KernelThread::Count()
{
	return Threads().Count();
}

thread_id KernelThread::CurrentId()
{
	if (tCurrentId == 0)
		tCurrentId = Threads().NewId();
	return tCurrentId;
}

void KernelThread::Body()
{
	tCurrentId = fId;
	{
		std::unique_lock lock(fMutex);
		fChanged.wait(lock, [this] { return fState != State::Parked; });
	}
	status_t exitValue = fFunction(fData);
	{
		// Kept before the thread leaves the table, so that a wait that no
		// longer finds it there finds the value.
		std::lock_guard lock(fMutex);
		fExitValue = exitValue;
		fState = State::Finished;
		if (fWaiters == 0)
			Ended().Keep(fId, exitValue);
		fChanged.notify_all();
	}
	Threads().Remove(fId);
}

status_t KernelThread::Resume()
{
	std::lock_guard lock(fMutex);
	if (fState == State::Finished)
		return B_BAD_THREAD_ID;
	fState = State::Running;
	fChanged.notify_all();
	return B_OK;
}

status_t KernelThread::Wait(status_t* exitValue)
{
	if (fId == CurrentId())
		return B_BAD_VALUE;
	{
		std::unique_lock lock(fMutex);
		if (fState == State::Parked) {
			fState = State::Running;
			fChanged.notify_all();
		}
		fWaiters++;
		fChanged.wait(lock, [this] { return fState == State::Finished; });
		fWaiters--;
		if (exitValue != nullptr)
			*exitValue = fExitValue;
		// A wait that came just as the thread ended, when it had no waiter
		// yet: the value kept for a later wait is this one's.
		Ended().Take(fId);
	}
	Threads().Remove(fId);
	return B_OK;
}

} // namespace BPrivate
