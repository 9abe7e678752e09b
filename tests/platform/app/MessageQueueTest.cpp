// The looper's queue: order, replacing an older pointer move, closing, and a
// Pop that blocks.
#include "Eventually.h"

#include <AppDefs.h>
#include <Handler.h>
#include <MessageQueue.h>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using BPrivate::MessageQueue;

namespace {

// Each test pushes messages numbered by a seq field and compares what comes out, by code, handler
// and number, with the expected rows. The two handlers serve only as destinations; no looper runs
// here, so nothing is dispatched to them. A table of cases covers the replacing push, and plain
// tests cover the ordinary push, closing, and a consumer on a second thread.
BHandler gView("view");
BHandler gWindow("window");

// A message told apart from the others by its "seq" field.
std::unique_ptr<BMessage> Numbered(uint32 what, int32 seq)
{
	auto message = std::make_unique<BMessage>(what);
	message->AddInt32("seq", seq);
	return message;
}

struct Queued
{
	// Rows are compared member by member, so the handler must be the same object, not one of the
	// same name.
	uint32 what;
	BHandler* handler;
	int32 seq;
	bool operator==(const Queued&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Queued& queued)
{
	return out << "{" << std::hex << queued.what << std::dec << ", " << queued.handler->Name()
	           << ", " << queued.seq << "}";
}

std::vector<Queued> Drain(MessageQueue& queue)
{
	std::vector<Queued> drained;
	MessageQueue::Entry entry;
	// Count is checked first because Pop on an open, empty queue would block for good. This works
	// only while no other thread pops from the queue.
	while (queue.Count() > 0 && queue.Pop(&entry))
		drained.push_back({entry.message->what, entry.handler, entry.message->FindInt32("seq")});
	return drained;
}

struct ReplaceCase
{
	const char* name;
	std::vector<Queued> queued; // pushed plainly first
	Queued pushed;              // then pushed replacing an older one
	std::vector<Queued> result;
};

void PrintTo(const ReplaceCase& test, std::ostream* out)
{
	*out << test.name;
}

class QueueReplacing : public testing::TestWithParam<ReplaceCase>
{
};

// The new message goes to the end instead of taking the old one's place: with kMove1 and kPulse
// queued, pushing kMove2 leaves kPulse, kMove2. With kUp, for the same handler, behind kMove1,
// nothing is dropped.
TEST_P(QueueReplacing, DropsOnlyTheNewestSameMessageForTheHandler)
{
	MessageQueue queue;
	for (const Queued& queued : GetParam().queued)
		ASSERT_TRUE(queue.Push(Numbered(queued.what, queued.seq), queued.handler));
	const Queued& pushed = GetParam().pushed;
	ASSERT_TRUE(queue.PushReplacingOlder(Numbered(pushed.what, pushed.seq), pushed.handler));
	EXPECT_EQ(Drain(queue), GetParam().result);
}

// The numbers differ so that a result shows which of two otherwise equal moves survived.
const Queued kMove1{B_MOUSE_MOVED, &gView, 1};
const Queued kMove2{B_MOUSE_MOVED, &gView, 2};
const Queued kUp{B_MOUSE_UP, &gView, 3};
const Queued kPulse{B_PULSE, &gWindow, 4};
const Queued kWindowMove{B_MOUSE_MOVED, &gWindow, 5};

// The case names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    MessageQueue, QueueReplacing,
    testing::Values(ReplaceCase{"EmptyQueue", {}, kMove2, {kMove2}},
                    ReplaceCase{"OlderMoveIsReplaced", {kMove1}, kMove2, {kMove2}},
                    ReplaceCase{"MoveBehindAnotherMessageOfTheHandlerStays",
                                {kMove1, kUp},
                                kMove2,
                                {kMove1, kUp, kMove2}},
                    ReplaceCase{"MessagesForOtherHandlersDoNotStandInBetween",
                                {kMove1, kPulse},
                                kMove2,
                                {kPulse, kMove2}},
                    ReplaceCase{
                        "AnotherHandlersMoveIsKept", {kWindowMove}, kMove2, {kWindowMove, kMove2}}),
    [](const testing::TestParamInfo<ReplaceCase>& info) { return info.param.name; });

TEST(MessageQueue, PlainPushKeepsEveryMessageInOrder)
{
	MessageQueue queue;
	for (const Queued& queued : {kMove1, kPulse, kMove2, kUp})
		ASSERT_TRUE(queue.Push(Numbered(queued.what, queued.seq), queued.handler));
	EXPECT_EQ(queue.Count(), 4);
	EXPECT_EQ(Drain(queue), (std::vector<Queued>{kMove1, kPulse, kMove2, kUp}));
	EXPECT_EQ(queue.Count(), 0);
}

TEST(MessageQueue, PopBlocksUntilAPushAndCloseEndsIt)
{
	MessageQueue queue;
	std::vector<int32> popped;
	// Only the consumer touches popped until join returns, so the vector needs no lock.
	std::thread consumer([&] {
		MessageQueue::Entry entry;
		while (queue.Pop(&entry))
			popped.push_back(entry.message->FindInt32("seq"));
	});
	for (int32 seq = 1; seq <= 3; seq++)
		queue.Push(Numbered(B_PULSE, seq), &gWindow);
	// Closing waits until the queue is empty, so the test does not depend on what Close does with
	// messages still queued. The last one may still be in the consumer's hands; join covers that.
	ASSERT_TRUE(Eventually([&] { return queue.Count() == 0; }));
	queue.Close();
	consumer.join();
	EXPECT_EQ(popped, (std::vector<int32>{1, 2, 3}));
	EXPECT_TRUE(queue.IsClosed());
	// A closed queue refuses both kinds of push and keeps nothing of them.
	EXPECT_FALSE(queue.Push(Numbered(B_PULSE, 4), &gWindow));
	EXPECT_FALSE(queue.PushReplacingOlder(Numbered(B_PULSE, 5), &gWindow));
	EXPECT_EQ(queue.Count(), 0);
}

} // namespace
