// Messenger.h: a handle to a handler and its looper that knows when they are
// gone, for code that would otherwise keep a pointer to a window past its
// life. It never keeps its target alive and never touches a looper that has
// been deleted: once the looper is gone the messenger is not valid, cannot
// lock it and cannot send to it, even when a new looper has been made at the
// same address. Any thread may send through one, the GUI thread included:
// sending never waits. LockTarget waits as BLooper::Lock does.
#ifndef _MESSENGER_H
#define _MESSENGER_H

#include <SupportDefs.h>

#include <memory>

class BHandler;
class BLooper;
class BMessage;

namespace BPrivate {
class LooperLock;
class MessageQueue;
} // namespace BPrivate

class BMessenger
{
public:
	// Targets nothing: not valid.
	BMessenger();
	// The handler, in the looper it belongs to now; with a null handler, the
	// looper itself. *error, when given: B_OK; B_BAD_VALUE for neither, or a
	// looper that is gone; B_BAD_HANDLER for a handler in no looper;
	// B_MISMATCHED_VALUES for a handler of a looper other than the one
	// given. A messenger that failed targets nothing.
	BMessenger(const BHandler* handler, const BLooper* looper = nullptr, status_t* error = nullptr);

	// True until the target's looper has been deleted; it may be quitting
	// already. A valid messenger is no promise that a message gets there.
	bool IsValid() const;
	// The handler (null for the looper itself) and, through looper, its
	// looper; both null once the looper is gone. A handler deleted since may
	// be named all the same: lock the looper before touching it.
	BHandler* Target(BLooper** looper) const;
	// Locks the target's looper as BLooper::Lock does: false when the
	// looper is gone or going. The caller unlocks the looper Target names.
	bool LockTarget() const;
	// Copies the message into the looper's queue, for the handler; it is
	// dropped undelivered if the handler has left its looper by then. B_OK;
	// B_BAD_PORT_ID when the looper is gone or takes no more messages (it is
	// quitting) or the messenger targets nothing; B_BAD_VALUE for a null
	// message; B_NO_MEMORY.
	status_t SendMessage(uint32 command) const;
	status_t SendMessage(BMessage* message) const;

	// The same target: the same looper (not merely one at the same address)
	// and the same handler.
	bool operator==(const BMessenger& other) const;
	bool operator!=(const BMessenger& other) const { return !(*this == other); }

private:
	// Read only once fLock shows the looper alive and is held by the reader.
	BLooper* fLooper;
	// The handler, or null for the looper itself; never read through.
	BHandler* fHandler;
	uint64 fHandlerToken; // the handler's token; 0 for the looper itself
	// The looper's lock, kept while the messenger lives: it is the looper's
	// identity, since no other looper can have it.
	std::shared_ptr<BPrivate::LooperLock> fLock;
	// The looper's queue, which outlives it and refuses every message once
	// the looper takes no more.
	std::shared_ptr<BPrivate::MessageQueue> fQueue;
};

#endif
