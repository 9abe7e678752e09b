// MessageQueue: the kit-private queue of a looper: messages, each with the
// handler it is for, first in, first out. Any thread may push; the queue's
// mutex is held only for one push or pop, never while a message is handled,
// so a poster never waits for the looper.
#ifndef _KIT_MESSAGE_QUEUE_H
#define _KIT_MESSAGE_QUEUE_H

#include <Message.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

class BHandler;

namespace BPrivate {

class MessageQueue
{
public:
	struct Entry
	{
		std::unique_ptr<BMessage> message;
		BHandler* handler;
		// The token of the handler meant (a messenger's), or 0 for whichever
		// handler the looper has at that address.
		uint64 token = 0;
	};

	MessageQueue();
	~MessageQueue(); // deletes what is still queued

	// Both push operations take the message and return false (deleting it)
	// once the queue is closed.
	bool Push(std::unique_ptr<BMessage> message, BHandler* handler, uint64 token = 0);
	// Pushes a copy of the message: B_OK, B_NO_MEMORY when there is no room
	// for the copy, B_BAD_PORT_ID once the queue is closed.
	status_t PushCopy(const BMessage& message, BHandler* handler, uint64 token = 0);
	// For events where only the latest counts (pointer moves without
	// history): when the newest message queued for this handler has the same
	// code, it is dropped and the new one goes to the end in its place.
	// Messages for the handler are still delivered in the order posted.
	bool PushReplacingOlder(std::unique_ptr<BMessage> message, BHandler* handler);

	// Blocks until a message is queued; false once the queue is closed.
	bool Pop(Entry* entry);

	// Refuses every later push and wakes a blocked Pop.
	void Close();
	bool IsClosed() const;
	int32 Count() const;

private:
	bool Append(std::unique_ptr<BMessage> message, BHandler* handler, uint64 token,
	            bool replaceOlder);
	void DropNewestIfSame(uint32 what, BHandler* handler);

	// Guards fEntries and fClosed. Innermost: nothing else is locked
	// while it is held, and nothing calls out of the queue with it held.
	mutable std::mutex fMutex;
	std::condition_variable fChanged; // a push or Close
	std::deque<Entry> fEntries;       // oldest first
	bool fClosed;
};

} // namespace BPrivate

#endif
