// BInvoker: see Invoker.h.
#include <Invoker.h>

#include <Looper.h>
#include <Message.h>

BInvoker::BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper)
    : fMessage(message), fHandler(nullptr), fLooper(nullptr)
{
	SetTarget(handler, looper);
}

BInvoker::~BInvoker()
{
	delete fMessage;
}

BMessage* BInvoker::Message() const
{
	return fMessage;
}

status_t BInvoker::SetTarget(const BHandler* handler, const BLooper* looper)
{
	fHandler = const_cast<BHandler*>(handler);
	fLooper = const_cast<BLooper*>(looper);
	// The handler's own looper overrides the one passed in. A handler in no looper is still
	// stored, with fLooper null, even though the answer is B_BAD_VALUE.
	if (fHandler != nullptr) {
		fLooper = fHandler->Looper();
		return fLooper != nullptr ? B_OK : B_BAD_VALUE;
	}
	// Two null arguments clear the target, and that counts as B_OK.
	fHandler = fLooper;
	return B_OK;
}

BHandler* BInvoker::Target(BLooper** looper) const
{
	if (looper != nullptr)
		*looper = fLooper;
	return fHandler;
}
