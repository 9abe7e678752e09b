// Invoker.h: a message and the handler it is meant for, sent on demand. It
// owns its message; it never waits for the target.
#ifndef _INVOKER_H
#define _INVOKER_H

#include <SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;

class BInvoker
{
public:
	BInvoker();
	// Takes the message. A null handler aims at the looper itself.
	BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper = nullptr);
	virtual ~BInvoker();

	// Takes the message and deletes the one held before.
	virtual status_t SetMessage(BMessage* message);
	BMessage* Message() const;
	// The handler, which must belong to a looper, or else the looper itself.
	virtual status_t SetTarget(const BHandler* handler, const BLooper* looper = nullptr);
	// The handler, and its looper through looper when that is not null.
	BHandler* Target(BLooper** looper = nullptr) const;

	// Posts a copy of the message given, or of the invoker's own, to the
	// target. B_BAD_VALUE without a message or a target.
	virtual status_t Invoke(BMessage* message = nullptr);

private:
	BInvoker(const BInvoker&) = delete;
	BInvoker& operator=(const BInvoker&) = delete;

	BMessage* fMessage;
	BHandler* fHandler;
	BLooper* fLooper;
};

#endif
