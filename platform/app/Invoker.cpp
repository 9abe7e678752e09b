// BInvoker: see Invoker.h.
#include <Invoker.h>

#include <Message.h>

BInvoker::BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper)
    : fMessage(message)
{
	// During construction this runs BInvoker's own SetTarget, never a subclass's override.
	SetTarget(handler, looper);
}

BInvoker::~BInvoker()
{
	delete fMessage;
}

BMessage* BInvoker::Message() const
{
	// Still owned by the invoker, so callers must not delete it.
	return fMessage;
}

status_t BInvoker::SetTarget(const BHandler* handler, const BLooper* looper)
{
	status_t status = B_OK;
	// Assigned whatever the status, so a failed call also loses the earlier target.
	fMessenger = BMessenger(handler, looper, &status);
	return status;
}

BHandler* BInvoker::Target(BLooper** looper) const
{
	return fMessenger.Target(looper);
}

BMessenger BInvoker::Messenger() const
{
	return fMessenger;
}
