// BLooper and BHandler on real threads: the lock (held by the looper's maker
// until Run, refused once the looper goes), posting order, the current
// message, quitting from inside and from outside, handlers, and the thread
// records of loopers that end.
#include "LooperJournal.h"
#include "ThreadSleeps.h"
#include "TestWatchdog.h"
#include "Watchdog.h"

#include <KernelThread.h>
#include <Looper.h>
#include <Message.h>
#include <MessageQueue.h>

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(Looper, LockTakenThreeTimesIsHeldUntilTheThirdUnlock)
{
	BLooper looper("lock");
	looper.Unlock(); // the hold its constructor took
	for (int i = 0; i < 3; i++) {
		ASSERT_TRUE(looper.Lock());
		EXPECT_TRUE(looper.IsLocked());
	}
	std::atomic<bool> released{false};
	bool lockedThereFirst = true;
	bool sawReleased = false;
	std::thread other([&] {
		lockedThereFirst = looper.IsLocked();
		looper.Lock();
		sawReleased = released;
		looper.Unlock();
	});
	looper.Unlock();
	looper.Unlock();
	EXPECT_TRUE(looper.IsLocked());
	released = true;
	looper.Unlock();
	EXPECT_FALSE(looper.IsLocked());
	other.join();
	EXPECT_FALSE(lockedThereFirst);
	EXPECT_TRUE(sawReleased) << "the other thread took the lock while it was held";
}

TEST(Looper, DeliversInPostingOrderLockedOnItsOwnNamedThread)
{
	Journal journal;
	auto* looper = new TestLooper("Kessik window looper", &journal);
	thread_id thread = looper->Run();
	ASSERT_GT(thread, 0);
	EXPECT_EQ(looper->Thread(), thread);
	for (int32 seq = 0; seq < 20; seq++)
		ASSERT_EQ(Post(looper, kWork, seq), B_OK);
	ASSERT_TRUE(journal.WaitForReceived(20));
	std::vector<Received> received = journal.All();
	for (int32 seq = 0; seq < 20; seq++) {
		const Received& one = received[seq];
		EXPECT_EQ(one.seq, seq);
		EXPECT_TRUE(one.wasCurrent) << "message " << seq;
		EXPECT_TRUE(one.locked) << "message " << seq;
		EXPECT_EQ(one.thread, thread);
		EXPECT_EQ(one.threadName, "Kessik window l");
	}
	looper->Lock();
	looper->Quit();
	EXPECT_TRUE(journal.IsDestroyed());
}

TEST(Looper, MessagesFromManyThreadsAllArriveInEachPostersOrder)
{
	constexpr int32 kPosters = 4;
	constexpr int32 kEach = 250;
	Journal journal;
	auto* looper = new TestLooper("posters", &journal);
	looper->Run();
	std::vector<std::thread> posters;
	for (int32 poster = 0; poster < kPosters; poster++) {
		posters.emplace_back([looper, poster] {
			for (int32 seq = 0; seq < kEach; seq++)
				Post(looper, kWork, seq, poster);
		});
	}
	for (std::thread& poster : posters)
		poster.join();
	ASSERT_TRUE(journal.WaitForReceived(kPosters * kEach));
	std::vector<int32> next(kPosters, 0);
	for (const Received& one : journal.All()) {
		ASSERT_EQ(one.seq, next[one.poster]) << "poster " << one.poster;
		next[one.poster]++;
	}
	EXPECT_EQ(next, std::vector<int32>(kPosters, kEach));
	looper->Lock();
	looper->Quit();
}

TEST(Looper, PostsACopyAndKeepsWhatWasPostedBeforeRun)
{
	Journal journal;
	auto* looper = new TestLooper("copies", &journal);
	BMessage message(kWork);
	message.AddInt32("seq", 1);
	ASSERT_EQ(looper->PostMessage(&message), B_OK);
	message.ReplaceInt32("seq", 2);
	ASSERT_EQ(looper->PostMessage(&message), B_OK);
	message.ReplaceInt32("seq", 3);
	looper->Run();
	EXPECT_FALSE(looper->IsLocked()) << "Run kept the hold its constructor took";
	EXPECT_EQ(looper->Run(), B_ERROR);
	ASSERT_TRUE(journal.WaitForReceived(2));
	std::vector<Received> received = journal.All();
	EXPECT_EQ(received[0].seq, 1);
	EXPECT_EQ(received[1].seq, 2);
	looper->Quit();
	EXPECT_TRUE(journal.IsDestroyed());
}

TEST(Looper, QuitRequestedThatAgreesEndsTheLooperAfterTheCurrentMessage)
{
	Journal journal;
	auto* looper = new TestLooper("agrees", &journal);
	// All queued before the thread starts: posting to a looper that may have
	// deleted itself is not allowed.
	Post(looper, kWork, 1);
	looper->PostMessage(B_QUIT_REQUESTED);
	Post(looper, kWork, 2);
	thread_id thread = looper->Run();
	ASSERT_TRUE(journal.WaitForDestruction());
	EXPECT_EQ(journal.quitRequests, 1);
	EXPECT_EQ(journal.DestroyedOn(), thread);
	EXPECT_TRUE(journal.DestroyedLocked()) << "the looper was deleted unlocked";
	std::vector<Received> received = journal.All();
	ASSERT_EQ(received.size(), 1u) << "a message after the quit request was handled";
	EXPECT_EQ(received[0].seq, 1);
}

TEST(Looper, QuitRequestedThatRefusesKeepsItRunning)
{
	Journal journal;
	auto* looper = new TestLooper("refuses", &journal, false);
	looper->Run();
	looper->PostMessage(B_QUIT_REQUESTED);
	Post(looper, kWork, 1);
	ASSERT_TRUE(journal.WaitForReceived(1));
	EXPECT_EQ(journal.quitRequests, 1);
	EXPECT_FALSE(journal.IsDestroyed());
	EXPECT_EQ(journal.All()[0].what, kWork) << "the quit request reached MessageReceived";
	looper->Lock();
	looper->Quit();
	EXPECT_TRUE(journal.IsDestroyed());
}

TEST(Looper, QuitFromAnotherThreadWaitsForTheMessageInHand)
{
	Journal journal;
	auto* looper = new TestLooper("outside", &journal);
	thread_id thread = looper->Run();
	Post(looper, kHold, 1);
	ASSERT_TRUE(journal.WaitForReceived(0));
	while (!journal.holding)
		snooze(200);
	EXPECT_EQ(looper->CurrentMessage(), nullptr) << "another thread saw the current message";
	thread_id quitterId = 0;
	std::thread quitter([&] {
		quitterId = find_thread(nullptr);
		looper->Lock();
		looper->Quit();
	});
	journal.gate.release();
	quitter.join();
	ASSERT_TRUE(journal.IsDestroyed());
	EXPECT_EQ(journal.ReceivedBeforeDestruction(), 1u) << "quit before the message was done";
	EXPECT_EQ(journal.DestroyedOn(), quitterId);
	EXPECT_TRUE(journal.DestroyedLocked());
	EXPECT_EQ(wait_for_thread(thread, nullptr), B_BAD_THREAD_ID)
	    << "Quit returned before the looper's thread ended";
}

TEST(Looper, QuitFromAnotherThreadTakesTheLockItself)
{
	Journal journal;
	auto* looper = new TestLooper("unlocked quit", &journal);
	thread_id thread = looper->Run();
	Post(looper, kWork, 1);
	ASSERT_TRUE(journal.WaitForReceived(1));
	looper->Quit();
	EXPECT_TRUE(journal.IsDestroyed());
	EXPECT_EQ(wait_for_thread(thread, nullptr), B_BAD_THREAD_ID);
}

TEST(Looper, HandlersGetTheirOwnMessagesWhileTheyBelongToTheLooper)
{
	Journal journal;
	auto* looper = new TestLooper("handlers", &journal);
	TestHandler view("view", &journal);
	TestHandler stranger("stranger", &journal);
	BLooper other("other");
	looper->AddHandler(&view);
	other.AddHandler(&stranger);
	EXPECT_EQ(view.Looper(), looper);
	EXPECT_EQ(Post(looper, kWork, 1, 0, &stranger), B_BAD_VALUE);
	EXPECT_EQ(Post(looper, kWork, 2, 0, &view), B_OK);
	looper->Run();
	ASSERT_TRUE(journal.WaitForReceived(1));
	EXPECT_EQ(journal.All()[0].handler, &view);
	EXPECT_EQ(journal.All()[0].seq, 2);

	// Held, so that nothing is dispatched until every handler has left.
	looper->Lock();
	Post(looper, kWork, 3, 0, &view);
	EXPECT_TRUE(looper->RemoveHandler(&view));
	EXPECT_EQ(view.Looper(), nullptr);
	EXPECT_FALSE(looper->RemoveHandler(&view));
	{
		TestHandler shortLived("short-lived", &journal);
		looper->AddHandler(&shortLived);
		Post(looper, kWork, 4, 0, &shortLived);
	}
	Post(looper, kWork, 5);
	testing::internal::CaptureStderr();
	looper->Unlock();
	ASSERT_TRUE(journal.WaitForReceived(2));
	std::string diagnostics = testing::internal::GetCapturedStderr();
	std::vector<Received> received = journal.All();
	ASSERT_EQ(received.size(), 2u) << "a handler that left still got a message";
	EXPECT_EQ(received[1].seq, 5);
	EXPECT_NE(diagnostics.find("dropped"), std::string::npos) << diagnostics;
	looper->Lock();
	looper->Quit();
}

TEST(Looper, HeldQueueRefusesPostsOnceTheLooperIsGone)
{
	Journal journal;
	auto* looper = new TestLooper("held queue", &journal);
	std::shared_ptr<BPrivate::MessageQueue> queue = looper->SharedQueue();
	looper->Run();
	EXPECT_TRUE(queue->Push(std::make_unique<BMessage>(kWork), looper));
	ASSERT_TRUE(journal.WaitForReceived(1));
	looper->Lock();
	looper->Quit();
	EXPECT_FALSE(queue->Push(std::make_unique<BMessage>(kWork), looper));
	EXPECT_TRUE(queue->IsClosed());
}

TEST(Looper, HandlersOutliveTheirLooperSafely)
{
	Journal journal;
	TestHandler view("view", &journal);
	{
		BLooper looper("short-lived looper");
		looper.AddHandler(&view);
	}
	EXPECT_EQ(view.Looper(), nullptr);
}

// Threads that wait in Lock while the looper ends, and those that come after,
// are all refused; none touches the deleted looper (the address sanitizer
// build would tell), and the looper's end does not wait for them.
struct GoingCase
{
	const char* name;
	bool fromInside; // else the test's thread quits it, holding the lock
	int waiters;
};

void PrintTo(const GoingCase& test, std::ostream* out)
{
	*out << test.name;
}

class LockWhileTheLooperGoes : public testing::TestWithParam<GoingCase>
{
};

// What a Be program does with a pointer to a looper that may be gone. The
// undefined-behaviour checker would stop at the call itself, reading the
// object's type, before the kit could show that it reads nothing of it.
__attribute__((no_sanitize("vptr"))) bool lockGone(BLooper* looper)
{
	return looper->Lock();
}

TEST_P(LockWhileTheLooperGoes, IsRefusedForEveryWaiterAndAfterwards)
{
	const GoingCase& test = GetParam();
	Watchdog watchdog(test.name);
	Journal journal;
	auto* looper = new TestLooper("going", &journal);
	looper->Run();
	if (test.fromInside) {
		Post(looper, kHoldThenQuit, 1);
		while (!journal.holding)
			snooze(200);
	} else {
		ASSERT_TRUE(looper->Lock());
	}
	std::atomic<int> locked{0}, refused{0};
	std::vector<std::thread> waiters;
	for (int i = 0; i < test.waiters; i++) {
		bool asleep = false;
		waiters.push_back(
		    startUntilAsleep([&] { (looper->Lock() ? locked : refused)++; }, &asleep));
		ASSERT_TRUE(asleep) << "waiter " << i << " never blocked in Lock";
	}
	if (test.fromInside)
		journal.gate.release();
	else
		looper->Quit();
	for (std::thread& waiter : waiters)
		waiter.join();
	ASSERT_TRUE(journal.WaitForDestruction());
	EXPECT_EQ(locked, 0) << "Lock succeeded on a looper that was going";
	EXPECT_EQ(refused, test.waiters);
	EXPECT_FALSE(lockGone(looper)) << "Lock succeeded on a looper that is gone";
}

INSTANTIATE_TEST_SUITE_P(Looper, LockWhileTheLooperGoes,
                         testing::Values(GoingCase{"one waiter, quit from inside", true, 1},
                                         GoingCase{"three waiters, quit from inside", true, 3},
                                         GoingCase{"three waiters, quit from outside", false, 3}));

// A new looper is held by the thread that made it; Run lets go of that one
// hold and of no other, so a caller that locked it as well still holds it
// and nothing is dispatched until it unlocks.
struct RunCase
{
	const char* name;
	int extraHolds;    // Locks the maker takes before Run
	bool runElsewhere; // Run is called by another thread, which holds nothing
};

void PrintTo(const RunCase& test, std::ostream* out)
{
	*out << test.name;
}

class RunLetsGo : public testing::TestWithParam<RunCase>
{
};

TEST_P(RunLetsGo, OfTheHoldTheConstructorTookOnly)
{
	const RunCase& test = GetParam();
	Watchdog watchdog(test.name);
	Journal journal;
	auto* looper = new TestLooper("held", &journal);
	EXPECT_TRUE(looper->IsLocked()) << "a new looper is not held by its maker";
	bool heldElsewhere = true;
	std::thread([&] { heldElsewhere = looper->IsLocked(); }).join();
	EXPECT_FALSE(heldElsewhere);
	for (int i = 0; i < test.extraHolds; i++)
		looper->Lock();
	Post(looper, kWork, 1);
	if (test.runElsewhere)
		std::thread([&] { looper->Run(); }).join();
	else
		looper->Run();
	const int holdsLeft = test.runElsewhere ? 1 + test.extraHolds : test.extraHolds;
	for (int i = 0; i < holdsLeft; i++) {
		EXPECT_TRUE(looper->IsLocked()) << "Run let go of more than the constructor's hold";
		snooze(20000);
		EXPECT_TRUE(journal.All().empty()) << "dispatched while the caller held the looper";
		looper->Unlock();
	}
	EXPECT_FALSE(looper->IsLocked());
	EXPECT_TRUE(journal.WaitForReceived(1));
	looper->Lock();
	looper->Quit();
}

INSTANTIATE_TEST_SUITE_P(Looper, RunLetsGo,
                         testing::Values(RunCase{"Run alone", 0, false},
                                         RunCase{"Lock, then Run", 1, false},
                                         RunCase{"Lock twice, then Run", 2, false},
                                         RunCase{"Run on a thread that holds nothing", 0, true}));

// Loopers that quit from inside end their threads with nobody waiting: the
// thread table keeps no record of them, and their name is not found.
TEST(Looper, ThreadsOfLoopersThatQuitFromInsideLeaveTheThreadTable)
{
	constexpr int kLoopers = 20000;
	TestWatchdog::Allow(120);
	sem_id gone = create_sem(0, "looper gone");
	class Counted : public BLooper
	{
	public:
		explicit Counted(sem_id gone) : BLooper("short-lived"), fGone(gone) {}
		~Counted() override { release_sem(fGone); }

	private:
		sem_id fGone;
	};
	// Waits until the loopers' threads, which end just after their loopers,
	// have all left the table.
	auto tableSettlesAt = [](size_t size) {
		for (int tries = 0; tries < 2000 && BPrivate::KernelThread::Count() > size; tries++)
			snooze(1000);
		return BPrivate::KernelThread::Count();
	};
	const size_t before = BPrivate::KernelThread::Count();
	for (int i = 0; i < kLoopers; i++) {
		BLooper* looper = new Counted(gone);
		looper->Run();
		looper->PostMessage(B_QUIT_REQUESTED);
		ASSERT_EQ(acquire_sem(gone), B_OK);
	}
	EXPECT_EQ(tableSettlesAt(before), before);
	EXPECT_EQ(find_thread("short-lived"), B_NAME_NOT_FOUND);
	delete_sem(gone);
}

} // namespace
