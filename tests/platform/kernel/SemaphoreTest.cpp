// Counting semaphores: units, blocked waiters, hand-over order, zero waits,
// timeouts and deletion, on real threads.
#include "Eventually.h"

#include <OS.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Drives counting semaphores from one thread and from several, checking each call's status and the
// count it leaves. A negative count is the number of units that blocked threads still lack, and
// the tests poll it to learn that a Waiter has really queued before they go on. Table cases cover
// releases to queued waiters and sequences on a single thread; the separate tests cover a
// timeout's hand-over, deleted ids and bad arguments. Waiters join their threads when destroyed,
// so their acquires must have been served, timed out or been woken by deletion by then.
int32 CountOf(sem_id sem)
{
	// Stands out in a failure message if the query fails and leaves it unset.
	int32 count = INT32_MIN;
	EXPECT_EQ(get_sem_count(sem, &count), B_OK);
	return count;
}

// A thread that blocks on the semaphore for some units and reports how its
// acquire ended.
class Waiter
{
public:
	Waiter(sem_id sem, int32 units, uint32 flags = 0, bigtime_t timeout = 0)
	    : fResult(fPromise.get_future().share()), fThread([this, sem, units, flags, timeout] {
		      fPromise.set_value(acquire_sem_etc(sem, units, flags, timeout));
	      })
	{
	}
	// Blocks until the acquire returns, so a waiter without a timeout hangs the test unless its
	// units arrive or the semaphore is deleted.
	~Waiter() { fThread.join(); }

	bool Ended() { return fResult.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
	// The status, or 1 (no status of the kit) if it never ends.
	status_t Status()
	{
		if (fResult.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
			return 1;
		// The future is shared, so the status can be read again; BlockedWaiters asks for it both
		// before and after the deletion.
		return fResult.get();
	}

private:
	// Members are initialised in this order: the promise and its future must exist before the
	// thread starts and uses them.
	std::promise<status_t> fPromise;
	std::shared_future<status_t> fResult;
	std::thread fThread;
};

// Starts the waiters one after another, each only once the one before is seen
// blocked, so they queue in this order.
std::vector<std::unique_ptr<Waiter>> BlockWaiters(sem_id sem, const std::vector<int32>& units)
{
	std::vector<std::unique_ptr<Waiter>> waiters;
	int32 expected = CountOf(sem);
	for (int32 wanted : units) {
		// Queuing lowers the count by the full request, even when some units are free: from 1, a
		// waiter for 3 brings it to -2.
		expected -= wanted;
		waiters.push_back(std::make_unique<Waiter>(sem, wanted));
		EXPECT_TRUE(Eventually([&] { return CountOf(sem) == expected; }))
		    << "a waiter for " << wanted << " units never blocked";
	}
	return waiters;
}

struct BlockedCase
{
	// Also used as the test's name suffix, so it must be unique and made of letters, digits or
	// underscores.
	const char* name;
	int32 initial;
	std::vector<int32> waiters; // units each waiter asks for, in arrival order
	int32 countWhileBlocked;
	std::vector<int32> releases; // release_sem_etc calls made afterwards
	int32 countAfter;
	// How each waiter ends: B_OK when the releases served it, B_BAD_SEM_ID
	// when only the deletion at the end woke it.
	std::vector<status_t> outcomes;
};

void PrintTo(const BlockedCase& test, std::ostream* out)
{
	*out << test.name;
}

class BlockedWaiters : public testing::TestWithParam<BlockedCase>
{
};

TEST_P(BlockedWaiters, ReleasesServeWaitersInOrderAndDeleteWakesTheRest)
{
	const BlockedCase& test = GetParam();
	sem_id sem = create_sem(test.initial, "blocked waiters");
	ASSERT_GT(sem, 0);
	auto waiters = BlockWaiters(sem, test.waiters);
	EXPECT_EQ(CountOf(sem), test.countWhileBlocked);
	for (int32 units : test.releases)
		EXPECT_EQ(release_sem_etc(sem, units, 0), B_OK);
	// Read before any waiter is known to have woken, so the release itself must settle the count.
	EXPECT_EQ(CountOf(sem), test.countAfter);
	for (size_t i = 0; i < waiters.size(); i++) {
		// A served waiter may still be waking, so its status is waited for. One that must stay
		// blocked is only polled, as waiting for it would use up the whole limit.
		if (test.outcomes[i] == B_OK)
			EXPECT_EQ(waiters[i]->Status(), B_OK) << "waiter " << i;
		else
			EXPECT_FALSE(waiters[i]->Ended()) << "waiter " << i << " was served";
	}
	// Must come before the waiters are destroyed, as it frees those still blocked.
	EXPECT_EQ(delete_sem(sem), B_OK);
	for (size_t i = 0; i < waiters.size(); i++)
		EXPECT_EQ(waiters[i]->Status(), test.outcomes[i]) << "waiter " << i;
}

// In OldestWaiterIsServedFirst the requests for 2 and 1 take the count to -3. Two single releases
// both go to the first waiter, leaving -1, although the second could have run after one. In
// SurplusStaysInTheCount, 0 - 1 + 3 leaves 2.
INSTANTIATE_TEST_SUITE_P(
    Semaphore, BlockedWaiters,
    testing::Values(
        BlockedCase{"OneReleaseOfTwoWakesBoth", 0, {1, 1}, -2, {2}, 0, {B_OK, B_OK}},
        BlockedCase{"OldestWaiterIsServedFirst", 0, {2, 1}, -3, {1, 1}, -1, {B_OK, B_BAD_SEM_ID}},
        BlockedCase{"PartialUnitsDoNotWakeAWaiter", 0, {3}, -3, {2}, -1, {B_BAD_SEM_ID}},
        BlockedCase{"FreeUnitsGoToTheWaiterAtOnce", 1, {3}, -2, {2}, 0, {B_OK}},
        BlockedCase{"SurplusStaysInTheCount", 0, {1}, -1, {3}, 2, {B_OK}},
        BlockedCase{"DeleteWakesEveryWaiter", 0, {1, 2}, -3, {}, -3, {B_BAD_SEM_ID, B_BAD_SEM_ID}}),
    [](const testing::TestParamInfo<BlockedCase>& info) { return info.param.name; });

// One call on the semaphore and what it must leave behind.
struct Step
{
	enum Kind { kAcquire, kRelease } kind;
	int32 units;
	uint32 flags;
	// In microseconds, and not used by a release.
	bigtime_t timeout;
	status_t status;
	int32 countAfter;
};

struct SequenceCase
{
	const char* name;
	int32 initial;
	std::vector<Step> steps;
};

void PrintTo(const SequenceCase& test, std::ostream* out)
{
	*out << test.name;
}

class SingleThread : public testing::TestWithParam<SequenceCase>
{
};

TEST_P(SingleThread, EachCallGivesItsStatusAndCount)
{
	const SequenceCase& test = GetParam();
	sem_id sem = create_sem(test.initial, "one thread");
	ASSERT_GT(sem, 0);
	// The steps share one semaphore, so each starts from the count the step before left.
	for (size_t i = 0; i < test.steps.size(); i++) {
		const Step& step = test.steps[i];
		status_t status = step.kind == Step::kAcquire
		                      ? acquire_sem_etc(sem, step.units, step.flags, step.timeout)
		                      : release_sem_etc(sem, step.units, step.flags);
		EXPECT_EQ(status, step.status) << "step " << i;
		EXPECT_EQ(CountOf(sem), step.countAfter) << "step " << i;
	}
	delete_sem(sem);
}

// For an acquire that fails, after is the count from before the call, since a failed take must
// leave nothing behind.
constexpr Step Take(int32 units, uint32 flags, bigtime_t timeout, status_t status, int32 after)
{
	return Step{Step::kAcquire, units, flags, timeout, status, after};
}

constexpr Step Give(int32 units, status_t status, int32 after)
{
	return Step{Step::kRelease, units, 0, 0, status, after};
}

// Takes without a timeout flag ask for units already there, or for an invalid number, because a
// real wait would never end on one thread. In TimeoutRestoresTheCount, 3 units are asked of 2, and
// the count is back at 2 once the 20 ms are over. An absolute deadline of 0 has already passed,
// which gives B_WOULD_BLOCK rather than B_TIMED_OUT. From INT32_MAX - 1, a release of 2 would
// overflow, while 1 just fits.
INSTANTIATE_TEST_SUITE_P(
    Semaphore, SingleThread,
    testing::Values(SequenceCase{"ThreeReleasesThenATakeAndTheSurplus",
                                 0,
                                 {Give(1, B_OK, 1), Give(1, B_OK, 2), Give(1, B_OK, 3),
                                  Take(1, 0, 0, B_OK, 2), Take(2, 0, 0, B_OK, 0)}},
                    SequenceCase{"ZeroWaitFailsAndLeavesTheCount",
                                 1,
                                 {Take(2, B_RELATIVE_TIMEOUT, 0, B_WOULD_BLOCK, 1),
                                  Take(1, B_RELATIVE_TIMEOUT, 0, B_OK, 0),
                                  Take(1, B_RELATIVE_TIMEOUT, 0, B_WOULD_BLOCK, 0)}},
                    SequenceCase{"TimeoutRestoresTheCount",
                                 2,
                                 {Take(3, B_RELATIVE_TIMEOUT, 20'000, B_TIMED_OUT, 2),
                                  Take(2, B_RELATIVE_TIMEOUT, 20'000, B_OK, 0),
                                  Take(1, B_RELATIVE_TIMEOUT, 20'000, B_TIMED_OUT, 0)}},
                    SequenceCase{"PastAbsoluteDeadlineDoesNotWait",
                                 0,
                                 {Take(1, B_ABSOLUTE_TIMEOUT, 0, B_WOULD_BLOCK, 0)}},
                    SequenceCase{"UnitCountsBelowOneAreRefused",
                                 1,
                                 {Take(0, 0, 0, B_BAD_VALUE, 1), Take(-1, 0, 0, B_BAD_VALUE, 1),
                                  Give(0, B_BAD_VALUE, 1), Give(-3, B_BAD_VALUE, 1)}},
                    SequenceCase{"ReleasePastTheLargestCountIsRefused",
                                 INT32_MAX - 1,
                                 {Give(2, B_BAD_VALUE, INT32_MAX - 1), Give(1, B_OK, INT32_MAX)}}),
    [](const testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

TEST(Semaphore, WaiterThatTimesOutPassesItsUnitsOn)
{
	sem_id sem = create_sem(1, "hand-over");
	// The first waiter takes the free unit and waits for two more; the second
	// queues behind it for one.
	Waiter first(sem, 3, B_RELATIVE_TIMEOUT, 500'000);
	// Without this wait the second waiter could arrive first and take the free unit. 1 - 3 gives
	// -2.
	ASSERT_TRUE(Eventually([&] { return CountOf(sem) == -2; }));
	Waiter second(sem, 1);
	bool bothQueued = false;
	// Polling also stops once the first waiter has ended, for then the count can no longer reach
	// -3. The flag, not the result of Eventually, tells which of the two happened.
	Eventually([&] {
		bothQueued = CountOf(sem) == -3;
		return bothQueued || first.Ended();
	});
	ASSERT_TRUE(bothQueued) << "the second waiter came too late to queue behind the first";
	EXPECT_EQ(first.Status(), B_TIMED_OUT);
	EXPECT_EQ(second.Status(), B_OK) << "the unit the first waiter held went nowhere";
	// The timeout gives back the first waiter's 3 units, -3 to 0, and the one it held serves the
	// second.
	EXPECT_EQ(CountOf(sem), 0);
	delete_sem(sem);
}

TEST(Semaphore, EveryCallOnADeletedIdFails)
{
	sem_id sem = create_sem(1, "deleted");
	ASSERT_EQ(delete_sem(sem), B_OK);
	int32 count = 7;
	EXPECT_EQ(acquire_sem(sem), B_BAD_SEM_ID);
	EXPECT_EQ(acquire_sem_etc(sem, 1, B_RELATIVE_TIMEOUT, 0), B_BAD_SEM_ID);
	EXPECT_EQ(release_sem(sem), B_BAD_SEM_ID);
	EXPECT_EQ(release_sem_etc(sem, 2, 0), B_BAD_SEM_ID);
	EXPECT_EQ(get_sem_count(sem, &count), B_BAD_SEM_ID);
	// A failed query leaves the caller's variable alone.
	EXPECT_EQ(count, 7);
	EXPECT_EQ(delete_sem(sem), B_BAD_SEM_ID);
}

TEST(Semaphore, IdsAreNeverReused)
{
	sem_id first = create_sem(0, "first");
	ASSERT_EQ(delete_sem(first), B_OK);
	sem_id second = create_sem(0, "second");
	EXPECT_GT(second, 0);
	EXPECT_NE(second, first);
	EXPECT_EQ(release_sem(first), B_BAD_SEM_ID);
	// The release through the old id must not have reached the new semaphore.
	EXPECT_EQ(CountOf(second), 0);
	delete_sem(second);
}

TEST(Semaphore, BadArgumentsAreRefused)
{
	EXPECT_LT(create_sem(-1, "negative"), 0);
	sem_id sem = create_sem(0, "arguments");
	// The semaphore is live here, so the null pointer alone causes the refusal.
	EXPECT_EQ(get_sem_count(sem, nullptr), B_BAD_VALUE);
	EXPECT_EQ(acquire_sem(-5), B_BAD_SEM_ID);
	delete_sem(sem);
}

} // namespace
