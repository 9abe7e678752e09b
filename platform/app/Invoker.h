// Invoker.h: a message and the handler it is meant for, for whoever sends
// answers on (an alert's Go). It owns its message; it never waits for the
// target.
#ifndef _INVOKER_H
#define _INVOKER_H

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
	// The handler, which must belong to a looper, or else the looper itself;
	// B_BAD_VALUE for a handler in no looper.
	virtual status_t SetTarget(const BHandler* handler, const BLooper* looper = nullptr);
	// The handler, and its looper through looper when that is not null.
	BHandler* Target(BLooper** looper = nullptr) const;

private:
	BInvoker(const BInvoker&) = delete;
	BInvoker& operator=(const BInvoker&) = delete;

	BMessage* fMessage;
	BHandler* fHandler;
	BLooper* fLooper;
};

#endif
