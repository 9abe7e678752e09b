// GuiThread: a deque of work under a mutex of ours, and an eventfd that a
// QSocketNotifier on the GUI thread watches. Posting writes to the eventfd, so
// no Qt object is made or touched off the GUI thread.
#include "GuiThread.h"

#include <QSocketNotifier>

#include <ThreadRules.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include <sys/eventfd.h>
#include <unistd.h>

namespace BPrivate {

namespace {

// Guards sWork, sWakeFd and sNotifier's existence. Innermost: nothing else is
// locked while it is held, and work never runs under it.
std::mutex sMutex;
std::deque<std::function<void()>> sWork;
int sWakeFd = -1;
QSocketNotifier* sNotifier = nullptr; // made and deleted on the GUI thread
std::atomic<std::thread::id> sGuiThread;

} // namespace

void GuiThread::Start()
{
	int wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
	if (wakeFd < 0) {
		std::perror("kit: no eventfd for the GUI thread");
		return;
	}
	sGuiThread = std::this_thread::get_id();
	{
		std::lock_guard lock(sMutex);
		sWakeFd = wakeFd;
	}
	sNotifier = new QSocketNotifier(wakeFd, QSocketNotifier::Read);
	QObject::connect(sNotifier, &QSocketNotifier::activated, [wakeFd] {
		eventfd_t count;
		eventfd_read(wakeFd, &count);
		Drain();
	});
}

void GuiThread::Stop()
{
	Drain();
	int wakeFd;
	{
		std::lock_guard lock(sMutex);
		wakeFd = sWakeFd;
		sWakeFd = -1;
		if (!sWork.empty())
			std::fprintf(stderr, "kit: %zu desktop tasks dropped at exit\n", sWork.size());
		sWork.clear();
	}
	delete sNotifier;
	sNotifier = nullptr;
	if (wakeFd >= 0)
		close(wakeFd);
	sGuiThread = std::thread::id();
}

bool GuiThread::IsCurrent()
{
	return sGuiThread.load() == std::this_thread::get_id();
}

void GuiThread::Post(std::function<void()> work)
{
	Enqueue(std::move(work));
}

bool GuiThread::Enqueue(std::function<void()> work)
{
	std::lock_guard lock(sMutex);
	if (sWakeFd < 0) {
		std::fprintf(stderr, "kit: no application runs: desktop task dropped\n");
		return false;
	}
	sWork.push_back(std::move(work));
	eventfd_write(sWakeFd, 1);
	return true;
}

void GuiThread::Call(const std::function<void()>& work)
{
	if (IsCurrent()) {
		Drain();
		work();
		return;
	}
	THREAD_RULE(!ThreadRules::HoldsGL(), "the GL lock's holder never waits for the GUI thread");
	std::mutex doneMutex; // guards done; taken after nothing else
	std::condition_variable doneChanged;
	bool done = false;
	bool queued = Enqueue([&] {
		work();
		std::lock_guard lock(doneMutex);
		done = true;
		doneChanged.notify_one();
	});
	if (!queued)
		return;
	std::unique_lock lock(doneMutex);
	doneChanged.wait(lock, [&] { return done; });
}

void GuiThread::Drain()
{
	for (;;) {
		std::function<void()> work;
		{
			std::lock_guard lock(sMutex);
			if (sWork.empty())
				return;
			work = std::move(sWork.front());
			sWork.pop_front();
		}
		work();
	}
}

} // namespace BPrivate
