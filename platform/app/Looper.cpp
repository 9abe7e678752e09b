// BLooper: a queue, a lock and (once Run) a thread that takes messages off the
// queue one at a time and dispatches each with the lock held. Posting never
// touches the lock; the loop never holds the queue's mutex while it
// dispatches.
#include <Looper.h>

#include "LooperLock.h"
#include "MessageQueue.h"

#include <Autolock.h>
#include <Message.h>
#include <ThreadRules.h>

#include <algorithm>
#include <cstdio>

using BPrivate::LooperLock;
using BPrivate::MessageQueue;

BLooper::BLooper(const char* name, int32 priority)
    : BHandler(name), fLock(LooperLock::Register(this)), fQueue(std::make_shared<MessageQueue>()),
      fCurrentMessage(nullptr), fDispatcher(-1), fThread(-1), fPriority(priority),
      fQuitState(QuitState::kRunning)
{
	fLooper = this;
}

// Runs on the thread that ends the looper: its own after a Quit from inside,
// the quitting thread after a Quit from outside, or whoever deletes a looper
// that never ran. A thread still waiting in Lock wakes refused.
BLooper::~BLooper()
{
	fQueue->Close();
	fLock->Lock();
	fLock->BeginEnding();
	for (BHandler* handler : fHandlers)
		handler->fLooper = nullptr;
	fHandlers.clear();
	LooperLock::Unregister(this);
	UnlockFully();
}

thread_id BLooper::Run()
{
	return StartThread(LoopEntry, Name()[0] != '\0' ? Name() : "looper");
}

thread_id BLooper::StartThread(thread_func entry, const char* name)
{
	if (fThread >= 0)
		return B_ERROR;
	thread_id thread = spawn_thread(entry, name, fPriority, this);
	if (thread < 0)
		return thread;
	fThread = thread;
	if (IsLocked())
		Unlock();
	resume_thread(thread);
	return thread;
}

status_t BLooper::LoopEntry(void* looper)
{
	static_cast<BLooper*>(looper)->Loop();
	return B_OK;
}

void BLooper::Loop()
{
	MessageQueue::Entry entry;
	while (fQueue->Pop(&entry)) {
		// Refused: another thread's Quit got the lock first, and deletes the
		// looper once this thread has gone.
		if (!Lock())
			return;
		DispatchEntry(entry.message.get(), entry.handler, entry.token);
		entry.message.reset();
		if (fQuitState == QuitState::kQuitFromInside) {
			delete this;
			return;
		}
		Unlock();
	}
}

void BLooper::DispatchEntry(BMessage* message, BHandler* handler, uint64 token)
{
	if (!OwnsHandler(handler, token)) {
		std::fprintf(stderr, "BLooper \"%s\": dropped message 0x%08x for a handler that has left\n",
		             Name(), message->what);
		return;
	}
	BMessage* outerMessage = fCurrentMessage;
	thread_id outerDispatcher = fDispatcher.exchange(find_thread(nullptr));
	fCurrentMessage = message;
	DispatchMessage(message, handler);
	fCurrentMessage = outerMessage;
	fDispatcher = outerDispatcher;
}

void BLooper::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (message == nullptr)
		return;
	if (handler == nullptr)
		handler = this;
	if (message->what == B_QUIT_REQUESTED && handler == this) {
		if (QuitRequested())
			Quit();
		return;
	}
	handler->MessageReceived(message);
}

void BLooper::Quit()
{
	if (OnDispatchingThread()) {
		QuitState running = QuitState::kRunning;
		if (fQuitState.compare_exchange_strong(running, QuitState::kQuitFromInside))
			fLock->BeginEnding();
		return;
	}
	QuitFromOutside();
}

void BLooper::QuitFromOutside()
{
	if (!IsLocked() && !Lock())
		return; // gone already, or going
	QuitState running = QuitState::kRunning;
	if (!fQuitState.compare_exchange_strong(running, QuitState::kQuitFromOutside)) {
		// Someone else is ending the looper already and will delete it.
		UnlockFully();
		return;
	}
	fLock->BeginEnding();
	fQueue->Close();
	thread_id thread = fThread;
	if (thread >= 0) {
		int32 holds = UnlockFully();
		wait_for_thread(thread, nullptr);
		Relock(holds);
	}
	delete this;
}

bool BLooper::QuitRequested()
{
	return true;
}

status_t BLooper::PostMessage(uint32 what)
{
	BMessage message(what);
	return PostMessage(&message);
}

status_t BLooper::PostMessage(BMessage* message, BHandler* handler)
{
	if (message == nullptr)
		return B_BAD_VALUE;
	BHandler* target = handler != nullptr ? handler : this;
	if (target->Looper() != this)
		return B_BAD_VALUE;
	status_t status = fQueue->PushCopy(*message, target);
	return status == B_BAD_PORT_ID ? B_ERROR : status;
}

BMessage* BLooper::CurrentMessage() const
{
	return OnDispatchingThread() ? fCurrentMessage : nullptr;
}

// Nothing of the looper is read before its lock is found in the table: the
// caller may hold a pointer to a looper that has been deleted.
bool BLooper::Lock()
{
	std::shared_ptr<LooperLock> lock = LooperLock::Find(this);
	return lock != nullptr && LockFound(*lock);
}

bool BLooper::LockFound(LooperLock& lock)
{
	THREAD_RULE(lock.IsLocked() || !BPrivate::ThreadRules::HoldsGL(),
	            "the GL lock's holder waits for no looper's lock");
	return lock.Lock();
}

void BLooper::Unlock()
{
	fLock->Unlock();
}

bool BLooper::IsLocked() const
{
	return fLock->IsLocked();
}

void BLooper::AddHandler(BHandler* handler)
{
	if (handler == nullptr)
		return;
	if (handler->Looper() != nullptr) {
		if (handler->Looper() != this)
			std::fprintf(stderr, "BLooper \"%s\": handler \"%s\" belongs to another looper\n",
			             Name(), handler->Name());
		return;
	}
	BAutolock lock(this);
	if (!lock.IsLocked())
		return;
	fHandlers.push_back(handler);
	handler->fLooper = this;
}

bool BLooper::RemoveHandler(BHandler* handler)
{
	if (handler == nullptr || handler == this)
		return false;
	BAutolock lock(this);
	if (!lock.IsLocked())
		return false;
	auto found = std::find(fHandlers.begin(), fHandlers.end(), handler);
	if (found == fHandlers.end())
		return false;
	fHandlers.erase(found);
	handler->fLooper = nullptr;
	return true;
}

thread_id BLooper::Thread() const
{
	return fThread;
}

BPrivate::MessageQueue* BLooper::Queue() const
{
	return fQueue.get();
}

std::shared_ptr<BPrivate::MessageQueue> BLooper::SharedQueue() const
{
	return fQueue;
}

// A handler found among the looper's is alive, so its token may be read.
bool BLooper::OwnsHandler(BHandler* handler, uint64 token) const
{
	if (handler == this)
		return true;
	if (std::find(fHandlers.begin(), fHandlers.end(), handler) == fHandlers.end())
		return false;
	return token == 0 || handler->fToken == token;
}

bool BLooper::OnDispatchingThread() const
{
	return fDispatcher == find_thread(nullptr);
}

int32 BLooper::UnlockFully()
{
	int32 holds = 0;
	for (; IsLocked(); holds++)
		Unlock();
	return holds;
}

void BLooper::Relock(int32 holds)
{
	for (int32 i = 0; i < holds; i++)
		Lock();
}
