// BMessenger as a Be program uses it: aimed at a handler or a looper, sending
// and locking from any thread, and kept past its target's life, while the
// looper quits, and after a new looper or handler has been made at the same
// address (where a raw pointer would reach the newcomer).
#include "LooperJournal.h"
#include "ThreadSleeps.h"

#include <Handler.h>
#include <Looper.h>
#include <Message.h>
#include <MessageQueue.h>
#include <Messenger.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <thread>
#include <vector>

namespace {

struct AimCase
{
	const char* name;
	bool handler;       // aimed at the handler (else none)
	bool looper;        // the handler's own looper given (else none)
	bool otherLooper;   // another looper given instead
	bool looseHandler;  // a handler in no looper instead of the one in the looper
	status_t error;
};

void PrintTo(const AimCase& test, std::ostream* out)
{
	*out << test.name;
}

class MessengerAim : public testing::TestWithParam<AimCase>
{
};

TEST_P(MessengerAim, TargetsAHandlerOrItsLooperOrNothing)
{
	const AimCase& test = GetParam();
	Journal journal;
	TestLooper looper("aimed at", &journal);
	TestLooper other("other", &journal);
	TestHandler handler("handler", &journal);
	TestHandler loose("loose", &journal);
	looper.AddHandler(&handler);
	const BHandler* aimedHandler = test.looseHandler ? &loose : test.handler ? &handler : nullptr;
	const BLooper* aimedLooper = test.otherLooper ? &other : test.looper ? &looper : nullptr;

	status_t error = B_OK;
	BMessenger messenger(aimedHandler, aimedLooper, &error);
	EXPECT_EQ(error, test.error);
	const bool targets = test.error == B_OK;
	EXPECT_EQ(messenger.IsValid(), targets);
	BLooper* targetLooper = nullptr;
	BHandler* target = messenger.Target(&targetLooper);
	EXPECT_EQ(targetLooper, targets ? &looper : nullptr);
	EXPECT_EQ(target, targets && test.handler ? &handler : nullptr);
	EXPECT_EQ(messenger.SendMessage(kWork), targets ? B_OK : B_BAD_PORT_ID);
	EXPECT_EQ(looper.Queue()->Count(), targets ? 1 : 0) << "what was sent is queued, once";
	EXPECT_EQ(messenger.LockTarget(), targets);
	if (targets)
		looper.Unlock();
}

INSTANTIATE_TEST_SUITE_P(
    Messenger, MessengerAim,
    testing::Values(AimCase{"a handler in its looper", true, false, false, false, B_OK},
                    AimCase{"a handler and its own looper", true, true, false, false, B_OK},
                    AimCase{"the looper itself", false, true, false, false, B_OK},
                    AimCase{"neither", false, false, false, false, B_BAD_VALUE},
                    AimCase{"a handler in no looper", false, false, false, true, B_BAD_HANDLER},
                    AimCase{"a handler and another looper", true, false, true, false,
                            B_MISMATCHED_VALUES}));

TEST(Messenger, MadeEmptyTargetsNothing)
{
	BMessenger messenger;
	EXPECT_FALSE(messenger.IsValid());
	EXPECT_FALSE(messenger.LockTarget());
	EXPECT_EQ(messenger.SendMessage(kWork), B_BAD_PORT_ID);
	EXPECT_EQ(messenger.SendMessage(nullptr), B_BAD_VALUE);
	EXPECT_EQ(messenger, BMessenger());
}

// Copies sent from threads of their own reach the handler and the looper on
// the looper's thread, locked.
TEST(Messenger, DeliversFromOtherThreadsOnTheLoopersThread)
{
	Journal journal;
	auto* looper = new TestLooper("messenger target", &journal);
	TestHandler handler("handler", &journal);
	looper->AddHandler(&handler);
	const thread_id thread = looper->Run();
	const BMessenger toHandler(&handler);
	const BMessenger toLooper(nullptr, looper);
	EXPECT_NE(toHandler, toLooper);
	EXPECT_EQ(toHandler, BMessenger(&handler, looper));
	std::vector<std::thread> senders;
	for (const BMessenger& messenger : {toHandler, toLooper})
		senders.emplace_back([messenger] { EXPECT_EQ(messenger.SendMessage(kWork), B_OK); });
	for (std::thread& sender : senders)
		sender.join();
	ASSERT_TRUE(journal.WaitForReceived(2));
	std::vector<BHandler*> reached;
	for (const Received& received : journal.All()) {
		reached.push_back(received.handler);
		EXPECT_EQ(received.thread, thread);
		EXPECT_TRUE(received.locked);
	}
	EXPECT_THAT(reached, testing::UnorderedElementsAre(&handler, looper));
	ASSERT_TRUE(toHandler.LockTarget());
	EXPECT_TRUE(looper->IsLocked());
	looper->Quit();
}

// Each way a looper goes leaves its messengers invalid: nothing sent, nothing
// locked, nothing named. The address sanitizer build would tell of any read
// of the deleted looper.
enum class Going { kQuitFromInside, kQuitFromOutside, kDeletedUnrun };

struct GoneCase
{
	const char* name;
	Going going;
};

void PrintTo(const GoneCase& test, std::ostream* out)
{
	*out << test.name;
}

class MessengerKeptPastItsLooper : public testing::TestWithParam<GoneCase>
{
};

TEST_P(MessengerKeptPastItsLooper, IsInvalidAndTouchesNothing)
{
	Journal journal;
	auto* looper = new TestLooper("short-lived", &journal);
	TestHandler handler("handler", &journal);
	looper->AddHandler(&handler);
	const BMessenger toHandler(&handler);
	const BMessenger toLooper(nullptr, looper);
	switch (GetParam().going) {
	case Going::kQuitFromInside: {
		// Its thread ends once the looper's destructors have all run.
		const thread_id thread = looper->Run();
		ASSERT_EQ(toLooper.SendMessage(B_QUIT_REQUESTED), B_OK);
		ASSERT_EQ(wait_for_thread(thread, nullptr), B_OK);
		break;
	}
	case Going::kQuitFromOutside:
		looper->Run();
		ASSERT_TRUE(toLooper.LockTarget());
		looper->Quit();
		break;
	case Going::kDeletedUnrun:
		delete looper;
		break;
	}
	for (const BMessenger& messenger : {toHandler, toLooper}) {
		EXPECT_FALSE(messenger.IsValid());
		EXPECT_FALSE(messenger.LockTarget());
		EXPECT_EQ(messenger.SendMessage(kWork), B_BAD_PORT_ID);
		BLooper* targetLooper = looper;
		EXPECT_EQ(messenger.Target(&targetLooper), nullptr);
		EXPECT_EQ(targetLooper, nullptr);
	}
}

INSTANTIATE_TEST_SUITE_P(Messenger, MessengerKeptPastItsLooper,
                         testing::Values(GoneCase{"quit from inside", Going::kQuitFromInside},
                                         GoneCase{"quit from outside", Going::kQuitFromOutside},
                                         GoneCase{"deleted before it ran", Going::kDeletedUnrun}));

// A looper made where a deleted one was is another looper: the old one's
// messenger neither locks it nor fills its queue.
TEST(Messenger, KeptPastItsLooperNeverReachesOneMadeAtTheSameAddress)
{
	Journal journal;
	alignas(TestLooper) unsigned char place[sizeof(TestLooper)];
	auto* first = new (place) TestLooper("first", &journal);
	const BMessenger messenger(nullptr, first);
	first->~TestLooper();
	auto* second = new (place) TestLooper("second", &journal);
	ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
	EXPECT_FALSE(messenger.IsValid());
	EXPECT_FALSE(messenger.LockTarget());
	EXPECT_EQ(messenger.SendMessage(kWork), B_BAD_PORT_ID);
	EXPECT_EQ(second->Queue()->Count(), 0);
	EXPECT_NE(messenger, BMessenger(nullptr, second));
	second->~TestLooper();
}

// The same for a handler deleted and made anew at its address in the same
// looper: what is sent to the old one is dropped, not handed to the new one.
TEST(Messenger, KeptPastItsHandlerNeverReachesOneMadeAtTheSameAddress)
{
	Journal journal;
	auto* looper = new TestLooper("handlers' looper", &journal);
	looper->Run();
	alignas(TestHandler) unsigned char place[sizeof(TestHandler)];
	auto* first = new (place) TestHandler("first", &journal);
	looper->AddHandler(first);
	const BMessenger toFirst(first);
	first->~TestHandler();
	auto* second = new (place) TestHandler("second", &journal);
	looper->AddHandler(second);
	EXPECT_EQ(toFirst.SendMessage(kWork), B_OK) << "its looper is still there";
	// Behind it, one the second handler must get: once its hook runs, all
	// that came before has been handled.
	ASSERT_EQ(BMessenger(second).SendMessage(kHold), B_OK);
	while (!journal.holding)
		snooze(200);
	const size_t before = journal.All().size();
	journal.gate.release();
	ASSERT_TRUE(journal.WaitForReceived(before + 1));
	std::vector<uint32> heard;
	for (const Received& received : journal.All())
		heard.push_back(received.what);
	EXPECT_EQ(heard, std::vector<uint32>{kHold}) << "the new handler got the old one's message";
	ASSERT_TRUE(looper->Lock());
	looper->Quit();
	second->~TestHandler();
}

// Threads with a messenger while the looper quits from inside: the looper
// has quit and holds its lock for its last message, so their LockTarget waits
// and is refused once it is gone, and what they send meanwhile is never
// delivered; afterwards they are refused at once.
TEST(Messenger, LockTargetWhileTheLooperQuitsWaitsAndIsRefused)
{
	Journal journal;
	auto* looper = new TestLooper("quitting", &journal);
	looper->Run();
	const BMessenger messenger(nullptr, looper);
	ASSERT_EQ(messenger.SendMessage(kQuitThenHold), B_OK);
	while (!journal.holding)
		snooze(200);
	EXPECT_EQ(messenger.SendMessage(kWork), B_OK) << "sent while it quits";
	constexpr int kLockers = 3;
	std::atomic<int> locked{0}, refused{0};
	std::vector<std::thread> lockers;
	for (int i = 0; i < kLockers; i++) {
		bool asleep = false;
		lockers.push_back(startUntilAsleep(
		    [&] {
			    if (messenger.LockTarget()) {
				    locked++;
				    BLooper* target = nullptr;
				    messenger.Target(&target);
				    target->Unlock();
			    } else {
				    refused++;
			    }
		    },
		    &asleep));
		ASSERT_TRUE(asleep) << "locker " << i << " never waited";
	}
	journal.gate.release();
	for (std::thread& locker : lockers)
		locker.join();
	ASSERT_TRUE(journal.WaitForDestruction());
	EXPECT_EQ(locked, 0) << "LockTarget succeeded on a looper that was going";
	EXPECT_EQ(refused, kLockers);
	EXPECT_EQ(journal.ReceivedBeforeDestruction(), 1u) << "a message sent while it quit arrived";
	EXPECT_FALSE(messenger.LockTarget());
	EXPECT_EQ(messenger.SendMessage(kWork), B_BAD_PORT_ID);
}

// A thread that locks, sends and unlocks through a messenger, again and
// again, while the looper quits at a moment of its own: every answer is one
// a Be caller expects, and nothing touches the deleted looper (the
// sanitizer builds would tell).
TEST(Messenger, UsedFromAnotherThreadWhileTheLooperQuitsAnswersSafely)
{
	for (int round = 0; round < 200; round++) {
		Journal journal;
		auto* looper = new TestLooper("quits at once", &journal);
		looper->Run();
		const BMessenger messenger(nullptr, looper);
		std::atomic<int> unexpected{0};
		std::thread user([&] {
			for (;;) {
				status_t sent = messenger.SendMessage(kWork);
				if (sent != B_OK && sent != B_BAD_PORT_ID)
					unexpected++;
				if (!messenger.LockTarget()) {
					if (!messenger.IsValid())
						return;
					continue;
				}
				BLooper* target = nullptr;
				messenger.Target(&target);
				if (target != looper || !target->IsLocked())
					unexpected++;
				target->Unlock();
			}
		});
		if (round % 2 == 0) {
			ASSERT_EQ(messenger.SendMessage(B_QUIT_REQUESTED), B_OK);
		} else if (messenger.LockTarget()) {
			looper->Quit();
		}
		user.join();
		ASSERT_TRUE(journal.WaitForDestruction()) << "round " << round;
		ASSERT_EQ(unexpected, 0) << "round " << round;
	}
}

} // namespace
