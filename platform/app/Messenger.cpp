// BMessenger: see Messenger.h. A looper is alive while the table of loopers
// leads from its address to the lock this messenger holds; it stays alive
// while that lock is held, since its end takes the lock first.
#include <Messenger.h>

#include "LooperLock.h"
#include "MessageQueue.h"

#include <Looper.h>
#include <Message.h>

using BPrivate::LooperLock;

BMessenger::BMessenger() : fLooper(nullptr), fHandler(nullptr), fHandlerToken(0)
{
}

BMessenger::BMessenger(const BHandler* handler, const BLooper* looper, status_t* error)
    : BMessenger()
{
	status_t status = B_OK;
	BLooper* target = const_cast<BLooper*>(looper);
	if (handler != nullptr) {
		target = handler->Looper();
		if (target == nullptr)
			status = B_BAD_HANDLER;
		else if (looper != nullptr && looper != target)
			status = B_MISMATCHED_VALUES;
	}
	std::shared_ptr<LooperLock> lock = target != nullptr ? LooperLock::Find(target) : nullptr;
	if (status == B_OK && lock == nullptr)
		status = B_BAD_VALUE;
	if (status == B_OK) {
		fLooper = target;
		if (handler != nullptr && handler != target) {
			fHandler = const_cast<BHandler*>(handler);
			fHandlerToken = handler->fToken;
		}
		fLock = std::move(lock);
		fQueue = target->SharedQueue();
	}
	if (error != nullptr)
		*error = status;
}

bool BMessenger::IsValid() const
{
	return fLock != nullptr && LooperLock::Find(fLooper) == fLock;
}

BHandler* BMessenger::Target(BLooper** looper) const
{
	const bool valid = IsValid();
	if (looper != nullptr)
		*looper = valid ? fLooper : nullptr;
	return valid ? fHandler : nullptr;
}

// A looper that goes while the caller waits refuses the lock (LooperLock), so
// a lock got is a looper alive; the looper is never called through here, as
// it may have been deleted.
bool BMessenger::LockTarget() const
{
	return IsValid() && BLooper::LockFound(*fLock);
}

status_t BMessenger::SendMessage(uint32 command) const
{
	BMessage message(command);
	return SendMessage(&message);
}

status_t BMessenger::SendMessage(BMessage* message) const
{
	if (message == nullptr)
		return B_BAD_VALUE;
	if (fQueue == nullptr)
		return B_BAD_PORT_ID;
	BHandler* handler = fHandler != nullptr ? fHandler : fLooper;
	return fQueue->PushCopy(*message, handler, fHandlerToken);
}

bool BMessenger::operator==(const BMessenger& other) const
{
	return fLock == other.fLock && fHandler == other.fHandler &&
	       fHandlerToken == other.fHandlerToken;
}
