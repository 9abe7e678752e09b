// BAutolock: the lock held for exactly its scope, on a BLocker and on a
// looper; and a lock it could not get (the looper went, the locker was
// deleted while it waited) neither claimed nor let go of.
#include "LooperJournal.h"
#include "ThreadSleeps.h"

#include <Autolock.h>
#include <Locker.h>
#include <Looper.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

namespace {

struct ScopeCase
{
	const char* name;
	std::function<std::unique_ptr<BAutolock>(BLocker&, BLooper&)> make;
	bool onLooper;
};

void PrintTo(const ScopeCase& test, std::ostream* out)
{
	*out << test.name;
}

class AutolockScope : public testing::TestWithParam<ScopeCase>
{
};

TEST_P(AutolockScope, HoldsTheLockForItsScopeOnly)
{
	const ScopeCase& test = GetParam();
	BLocker locker("autolocked");
	Journal journal;
	auto* looper = new TestLooper("autolocked", &journal);
	looper->Run(); // lets go of the hold its constructor took
	auto held = [&] { return test.onLooper ? looper->IsLocked() : locker.IsLocked(); };
	{
		std::unique_ptr<BAutolock> outer = test.make(locker, *looper);
		EXPECT_TRUE(outer->IsLocked());
		EXPECT_TRUE(held());
		{
			std::unique_ptr<BAutolock> inner = test.make(locker, *looper);
			EXPECT_TRUE(inner->IsLocked()) << "the lock is recursive";
		}
		EXPECT_TRUE(held()) << "the inner scope let go of the outer one's hold";
	}
	EXPECT_FALSE(held());
	EXPECT_EQ(locker.CountLocks(), 0);
	ASSERT_TRUE(looper->Lock());
	looper->Quit();
}

INSTANTIATE_TEST_SUITE_P(
    Autolock, AutolockScope,
    testing::Values(
        ScopeCase{"a locker by pointer",
                  [](BLocker& locker, BLooper&) { return std::make_unique<BAutolock>(&locker); },
                  false},
        ScopeCase{"a locker by reference",
                  [](BLocker& locker, BLooper&) { return std::make_unique<BAutolock>(locker); },
                  false},
        ScopeCase{"a looper",
                  [](BLocker&, BLooper& looper) { return std::make_unique<BAutolock>(&looper); },
                  true}));

// An autolock made while its lock is held elsewhere, then the lock is made
// to go: whether the autolock, which must have waited, got it.
bool LockedWhileItGoes(const std::function<bool()>& autolock, const std::function<void()>& go)
{
	bool got = true;
	bool asleep = false;
	std::thread waiter = startUntilAsleep([&] { got = autolock(); }, &asleep);
	EXPECT_TRUE(asleep) << "the autolock did not wait";
	go();
	waiter.join();
	return got;
}

// The looper quits from inside while the autolock waits for it: the autolock
// is refused and, when it goes, touches nothing of the deleted looper (the
// address sanitizer build would tell).
TEST(Autolock, OnALooperThatGoesWhileItWaitsHoldsNothing)
{
	Journal journal;
	auto* looper = new TestLooper("goes", &journal);
	looper->Run();
	looper->PostMessage(kQuitThenHold);
	while (!journal.holding)
		snooze(200);
	EXPECT_FALSE(LockedWhileItGoes([&] { return BAutolock(looper).IsLocked(); },
	                               [&] { journal.gate.release(); }));
	EXPECT_TRUE(journal.IsDestroyed());
}

// The same for a locker that its holder deletes.
TEST(Autolock, OnALockerDeletedWhileItWaitsHoldsNothing)
{
	auto* locker = new BLocker("deleted");
	ASSERT_TRUE(locker->Lock());
	EXPECT_FALSE(LockedWhileItGoes([&] { return BAutolock(locker).IsLocked(); },
	                               [&] { delete locker; }));
}

} // namespace
