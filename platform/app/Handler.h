// Handler.h: something that messages are delivered to, on its looper's thread.
// A handler that is destroyed leaves its looper first, so no message reaches
// it afterwards.
#ifndef _HANDLER_H
#define _HANDLER_H

#include <SupportDefs.h>

#include <atomic>
#include <string>

class BLooper;
class BMessage;

class BHandler {
public:
	explicit BHandler(const char* name = nullptr);
	virtual ~BHandler();

	// Called on the looper's thread with the looper locked. The base class
	// ignores the message.
	virtual void MessageReceived(BMessage* message);

	// The looper that delivers this handler's messages, or null.
	BLooper* Looper() const;
	const char* Name() const; // "" for a handler made without a name

private:
	friend class BLooper;
	friend class BMessenger;
	BHandler(const BHandler&) = delete;
	BHandler& operator=(const BHandler&) = delete;

	std::string fName;
	// Never given to two handlers in a process: a messenger tells its handler
	// from a newer one made at the same address by it.
	const uint64 fToken;
	// Set by BLooper::AddHandler (or the looper itself) under the looper's
	// lock; read by any thread that posts to the handler.
	std::atomic<BLooper*> fLooper;
};

#endif
