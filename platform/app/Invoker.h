// Invoker.h: a message and the target it is meant for, for whoever sends
// answers on (an alert's Go). It owns its message; it reaches its target
// through a messenger, so it may outlive the target, and it never waits for
// it.
#ifndef _INVOKER_H
#define _INVOKER_H

#include <Messenger.h>
#include <SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;

class BInvoker {
public:
	// Takes the message. A null handler aims at the looper itself.
	BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper = nullptr);
	virtual ~BInvoker();

	BMessage* Message() const;
	// The handler, which must belong to a looper, or else the looper itself:
	// B_OK, or the messenger's error for them (Messenger.h) and no target.
	virtual status_t SetTarget(const BHandler* handler, const BLooper* looper = nullptr);
	// As the messenger's Target: the handler (null for the looper itself)
	// and its looper, both null once the looper is gone.
	BHandler* Target(BLooper** looper = nullptr) const;
	BMessenger Messenger() const;

private:
	BInvoker(const BInvoker&) = delete;
	BInvoker& operator=(const BInvoker&) = delete;

	BMessage* fMessage;
	BMessenger fMessenger;
};

#endif
