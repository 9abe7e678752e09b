// MessageQueue: a mutex-guarded deque. It never handles a message and never
// calls out with its mutex held.
#include "MessageQueue.h"

#include <algorithm>
#include <new>

namespace BPrivate {

MessageQueue::MessageQueue() : fClosed(false)
{
}

MessageQueue::~MessageQueue() = default;

bool MessageQueue::Push(std::unique_ptr<BMessage> message, BHandler* handler, uint64 token)
{
	return Append(std::move(message), handler, token, false);
}

status_t MessageQueue::PushCopy(const BMessage& message, BHandler* handler, uint64 token)
{
	std::unique_ptr<BMessage> copy;
	try {
		copy = std::make_unique<BMessage>(message);
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	return Push(std::move(copy), handler, token) ? B_OK : B_BAD_PORT_ID;
}

bool MessageQueue::PushReplacingOlder(std::unique_ptr<BMessage> message, BHandler* handler)
{
	return Append(std::move(message), handler, 0, true);
}

bool MessageQueue::Append(std::unique_ptr<BMessage> message, BHandler* handler, uint64 token,
                          bool replaceOlder)
{
	if (message == nullptr)
		return false;
	std::lock_guard lock(fMutex);
	if (fClosed)
		return false;
	if (replaceOlder)
		DropNewestIfSame(message->what, handler);
	fEntries.push_back(Entry{std::move(message), handler, token});
	fChanged.notify_one();
	return true;
}

// Only the newest message for the handler may go: an older one with another
// message for the same handler behind it must stay, or the handler would see
// its messages out of order.
void MessageQueue::DropNewestIfSame(uint32 what, BHandler* handler)
{
	auto newest = std::find_if(fEntries.rbegin(), fEntries.rend(),
	                           [handler](const Entry& entry) { return entry.handler == handler; });
	if (newest != fEntries.rend() && newest->message->what == what)
		fEntries.erase(std::next(newest).base());
}

bool MessageQueue::Pop(Entry* entry)
{
	std::unique_lock lock(fMutex);
	fChanged.wait(lock, [this] { return fClosed || !fEntries.empty(); });
	if (fClosed)
		return false;
	*entry = std::move(fEntries.front());
	fEntries.pop_front();
	return true;
}

void MessageQueue::Close()
{
	std::lock_guard lock(fMutex);
	fClosed = true;
	fChanged.notify_all();
}

bool MessageQueue::IsClosed() const
{
	std::lock_guard lock(fMutex);
	return fClosed;
}

int32 MessageQueue::Count() const
{
	std::lock_guard lock(fMutex);
	return static_cast<int32>(fEntries.size());
}

} // namespace BPrivate
