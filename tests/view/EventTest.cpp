// The event functions on real kit semaphores and real threads: who is woken,
// what is kept for an announced waiter, and that nothing else is ever stored.
#include "Eventually.h"

#include "Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

int32 countOf(sem_id event)
{
	int32 count = 0;
	get_sem_count(event, &count);
	return count;
}

// Waits, without sleeping, for the other thread to reach round; false after
// a few seconds, which only a lost wake-up takes.
bool reaches(const std::atomic<int>& seen, int round)
{
	const bigtime_t end = system_time() + 5000000;
	while (seen != round) {
		if (system_time() > end)
			return false;
		std::this_thread::yield();
	}
	return true;
}

// A fresh event per test, deleted afterwards, which also frees any thread a
// failing test left blocked on it.
class EventTest : public ::testing::Test
{
protected:
	void SetUp() override { event = create_sem(0, "test event"); }
	void TearDown() override
	{
		withdrawWait(event);
		delete_sem(event);
	}

	sem_id event = -1;
};

using Raise = status_t (*)(sem_id);

struct RaiseCase
{
	const char* name;
	Raise raise;
};

class RaiseTest : public EventTest, public ::testing::WithParamInterface<RaiseCase>
{
};

TEST_P(RaiseTest, WakesEveryBlockedThreadAndLeavesZero)
{
	std::atomic<int> woken{0};
	auto wait = [&] {
		acquire_sem(event);
		woken++;
	};
	std::thread first(wait);
	std::thread second(wait);
	ASSERT_TRUE(Eventually([&] { return countOf(event) == -2; }));

	EXPECT_EQ(GetParam().raise(event), 0);
	EXPECT_TRUE(Eventually([&] { return woken == 2; }));
	first.join();
	second.join();
	EXPECT_EQ(countOf(event), 0);
}

TEST_P(RaiseTest, IsNotStoredWhileNobodyWaits)
{
	EXPECT_EQ(GetParam().raise(event), 0);
	EXPECT_EQ(GetParam().raise(event), 0);
	EXPECT_EQ(countOf(event), 0);
}

TEST_P(RaiseTest, KeepsOneWakeUpForAnAnnouncedWaiter)
{
	announceWait(event);
	GetParam().raise(event);
	GetParam().raise(event);
	EXPECT_EQ(countOf(event), 1);
	EXPECT_EQ(waitEvent(event), 0);
	EXPECT_EQ(countOf(event), 0);

	// The wait ended the announcement: the next event is forgotten again.
	GetParam().raise(event);
	EXPECT_EQ(countOf(event), 0);
}

TEST_P(RaiseTest, KeepsNothingOnceTheWaiterWithdraws)
{
	announceWait(event);
	withdrawWait(event);
	GetParam().raise(event);
	EXPECT_EQ(countOf(event), 0);
}

TEST_P(RaiseTest, KeepsNothingForAnotherEventsWaiter)
{
	const sem_id other = create_sem(0, "other event");
	announceWait(other);
	GetParam().raise(event);
	EXPECT_EQ(countOf(event), 0);
	withdrawWait(other);
	delete_sem(other);
}

INSTANTIATE_TEST_SUITE_P(Event, RaiseTest,
                         ::testing::Values(RaiseCase{"setEvent", setEvent},
                                           RaiseCase{"signalEvent", signalEvent}),
                         [](const ::testing::TestParamInfo<RaiseCase>& info) {
	                         return info.param.name;
                         });

TEST_F(EventTest, WaitAfterSeveralReleasesReturnsOnceAndLeavesZero)
{
	release_sem_etc(event, 3, 0);
	EXPECT_EQ(waitEvent(event), 0);
	EXPECT_EQ(countOf(event), 0);
}

TEST_F(EventTest, WaitBlocksUntilTheEventIsRaised)
{
	std::atomic<bool> returned{false};
	std::thread waiter([&] {
		waitEvent(event);
		returned = true;
	});
	ASSERT_TRUE(Eventually([&] { return countOf(event) == -1; }));
	EXPECT_FALSE(returned);
	setEvent(event);
	EXPECT_TRUE(Eventually([&] { return returned.load(); }));
	waiter.join();
	EXPECT_EQ(countOf(event), 0);
}

// The gap the announcement closes: a request raised after the waiter looked
// but before it blocks must still wake it. Each round raises the event at a
// different moment of the waiter's way from its look to its wait.
TEST_F(EventTest, AnAnnouncedWaiterNeverSleepsThroughARequest)
{
	constexpr int rounds = 20000;
	std::atomic<int> requested{0};
	std::atomic<int> seen{0};
	std::atomic<bool> stop{false};
	// Busy for a varying while, so that the two threads meet at every point.
	auto dawdle = [](int steps) {
		for (int step = steps % 64; step > 0; step--)
			std::atomic_signal_fence(std::memory_order_seq_cst);
	};
	std::thread waiter([&] {
		for (int pass = 0; !stop; pass++) {
			announceWait(event);
			const int now = requested;
			if (now != seen) {
				seen = now;
				continue;
			}
			dawdle(pass * 7);
			waitEvent(event);
		}
	});
	for (int round = 1; round <= rounds; round++) {
		dawdle(round);
		requested = round;
		setEvent(event);
		ASSERT_TRUE(reaches(seen, round)) << "round " << round;
	}
	stop = true;
	setEvent(event);
	waiter.join();
}

} // namespace
