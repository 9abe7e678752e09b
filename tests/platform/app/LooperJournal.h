// LooperJournal: the loopers and handlers of the kit's messaging tests, and
// the journal of what they received, which outlives them. A message kHold
// (or kHoldThenQuit) keeps its hook waiting until the test opens the gate.
#ifndef WHORLEX_TESTS_LOOPER_JOURNAL_H
#define WHORLEX_TESTS_LOOPER_JOURNAL_H

#include <Handler.h>
#include <Looper.h>
#include <Message.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <semaphore>
#include <string>
#include <vector>

constexpr uint32 kWork = 0x776F726B;         // 'work'
constexpr uint32 kHold = 0x686F6C64;         // 'hold': its hook waits for the test to open the gate
constexpr uint32 kHoldThenQuit = 0x68717569; // 'hqui': as kHold, then quits from inside
constexpr uint32 kQuitThenHold = 0x71686f6c; // 'qhol': quits from inside, then as kHold

// One message as its hook saw it.
struct Received
{
	uint32 what;
	int32 poster;
	int32 seq;
	BHandler* handler;
	bool wasCurrent; // CurrentMessage() was the message being handled
	bool locked;     // the looper was locked by the hook's thread
	thread_id thread;
	std::string threadName;
};

// What a test looper lived through, kept beyond its deletion.
class Journal
{
public:
	void Add(const Received& received)
	{
		std::lock_guard lock(fMutex);
		fReceived.push_back(received);
		fChanged.notify_all();
	}
	void Destroyed(bool locked)
	{
		std::lock_guard lock(fMutex);
		fDestroyed = true;
		fDestroyedOn = find_thread(nullptr);
		fDestroyedLocked = locked;
		fReceivedBeforeDestruction = fReceived.size();
		fChanged.notify_all();
	}

	bool WaitForReceived(size_t count)
	{
		return WaitUntil([&] { return fReceived.size() >= count; });
	}
	bool WaitForDestruction()
	{
		return WaitUntil([&] { return fDestroyed; });
	}

	std::vector<Received> All()
	{
		std::lock_guard lock(fMutex);
		return fReceived;
	}
	bool IsDestroyed()
	{
		std::lock_guard lock(fMutex);
		return fDestroyed;
	}
	thread_id DestroyedOn()
	{
		std::lock_guard lock(fMutex);
		return fDestroyedOn;
	}
	bool DestroyedLocked()
	{
		std::lock_guard lock(fMutex);
		return fDestroyedLocked;
	}
	size_t ReceivedBeforeDestruction()
	{
		std::lock_guard lock(fMutex);
		return fReceivedBeforeDestruction;
	}

	std::atomic<int> quitRequests{0};
	std::atomic<bool> holding{false};
	std::binary_semaphore gate{0};

private:
	template <typename Condition> bool WaitUntil(Condition condition)
	{
		std::unique_lock lock(fMutex);
		return fChanged.wait_for(lock, std::chrono::seconds(10), condition);
	}

	std::mutex fMutex;
	std::condition_variable fChanged;
	std::vector<Received> fReceived;
	bool fDestroyed = false;
	thread_id fDestroyedOn = 0;
	bool fDestroyedLocked = false;
	size_t fReceivedBeforeDestruction = 0;
};

inline std::string CurrentThreadName()
{
	char name[32] = {};
	pthread_getname_np(pthread_self(), name, sizeof name);
	return name;
}

inline void Record(Journal* journal, BLooper* looper, BHandler* handler, BMessage* message)
{
	if (message->what == kHold || message->what == kHoldThenQuit || message->what == kQuitThenHold) {
		journal->holding = true;
		journal->gate.acquire();
	}
	journal->Add({message->what, message->FindInt32("poster"), message->FindInt32("seq"), handler,
	              looper->CurrentMessage() == message, looper->IsLocked(), find_thread(nullptr),
	              CurrentThreadName()});
}

class TestLooper : public BLooper
{
public:
	TestLooper(const char* name, Journal* journal, bool allowQuit = true)
	    : BLooper(name), fJournal(journal), fAllowQuit(allowQuit)
	{
	}
	~TestLooper() override { fJournal->Destroyed(IsLocked()); }

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kQuitThenHold)
			Quit();
		Record(fJournal, this, this, message);
		if (message->what == kHoldThenQuit)
			Quit();
	}
	bool QuitRequested() override
	{
		fJournal->quitRequests++;
		return fAllowQuit;
	}

	using BLooper::Queue;
	using BLooper::SharedQueue;

private:
	Journal* fJournal;
	bool fAllowQuit;
};

class TestHandler : public BHandler
{
public:
	TestHandler(const char* name, Journal* journal) : BHandler(name), fJournal(journal) {}
	void MessageReceived(BMessage* message) override { Record(fJournal, Looper(), this, message); }

private:
	Journal* fJournal;
};

inline status_t Post(BLooper* looper, uint32 what, int32 seq, int32 poster = 0,
              BHandler* handler = nullptr)
{
	BMessage message(what);
	message.AddInt32("seq", seq);
	message.AddInt32("poster", poster);
	return looper->PostMessage(&message, handler);
}

#endif
