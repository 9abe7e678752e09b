// The thread rules as checks: a thread that runs the desktop's event loop
// (the GUI thread) breaks a rule at every blocking wait of the kit, and at
// no call that cannot block; a Lock on a looper that is gone fails, as
// promised, without a breach. Unhooked, a breach ends the program at the
// line of its check.
#include "BreachLog.h"

#include <Locker.h>
#include <Looper.h>
#include <OS.h>
#include <ThreadRules.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using BPrivate::ThreadRules;

// Runs the call on a thread of its own that says it runs the event loop, and
// gives the rules it broke.
std::vector<std::string> BrokenOnEventLoop(const std::function<void()>& call)
{
	BreachLog log;
	std::thread gui([&] {
		ThreadRules::BeginEventLoop();
		call();
		ThreadRules::EndEventLoop();
	});
	gui.join();
	return BreachLog::Take();
}

status_t Quick(void*)
{
	return B_OK;
}

// A Be program's call through a pointer to a looper that may be gone; the
// undefined-behaviour checker would stop at the call, reading the type.
__attribute__((no_sanitize("vptr"))) bool lockGone(BLooper* looper)
{
	return looper->Lock();
}

struct WaitCase
{
	const char* name;
	std::function<void()> call;
	const char* broken; // null: no rule is broken
};

// Every case would return at once here (a free unit, a free lock, a thread
// that ends at once): the check looks at the kind of call, not at whether it
// happened to wait.
TEST(ThreadRulesTest, TheGuiThreadBreaksARuleAtEveryBlockingWaitAndOnlyThere)
{
	SKIP_WITHOUT_THREAD_CHECKS();
	const WaitCase cases[] = {
	    {"acquire_sem",
	     [] {
		     sem_id sem = create_sem(1, "free");
		     acquire_sem(sem);
		     delete_sem(sem);
	     },
	     "the GUI thread never waits (acquire_sem)"},
	    {"acquire_sem_etc with a timeout",
	     [] {
		     sem_id sem = create_sem(1, "free");
		     acquire_sem_etc(sem, 1, B_RELATIVE_TIMEOUT, 1000);
		     delete_sem(sem);
	     },
	     "the GUI thread never waits (acquire_sem)"},
	    {"acquire_sem_etc without waiting",
	     [] {
		     sem_id sem = create_sem(0, "empty");
		     EXPECT_EQ(acquire_sem_etc(sem, 1, B_RELATIVE_TIMEOUT, 0), B_WOULD_BLOCK);
		     release_sem(sem);
		     delete_sem(sem);
	     },
	     nullptr},
	    {"BLocker::Lock",
	     [] {
		     BLocker locker;
		     locker.Lock();
		     locker.Unlock();
	     },
	     "the GUI thread never waits (BLocker::Lock)"},
	    {"BLocker::LockWithTimeout",
	     [] {
		     BLocker locker;
		     locker.LockWithTimeout(1000);
		     locker.Unlock();
	     },
	     "the GUI thread never waits (BLocker::LockWithTimeout)"},
	    {"BLocker::LockWithTimeout(0)",
	     [] {
		     BLocker locker;
		     EXPECT_EQ(locker.LockWithTimeout(0), B_OK);
		     locker.Unlock();
	     },
	     nullptr},
	    {"wait_for_thread",
	     [] {
		     thread_id thread = spawn_thread(Quick, "quick", B_NORMAL_PRIORITY, nullptr);
		     resume_thread(thread);
		     wait_for_thread(thread, nullptr);
	     },
	     "the GUI thread never waits (wait_for_thread)"},
	};
	for (const WaitCase& c : cases) {
		SCOPED_TRACE(c.name);
		const std::vector<std::string> broken = BrokenOnEventLoop(c.call);
		if (c.broken == nullptr) {
			EXPECT_TRUE(broken.empty()) << broken.front();
		} else {
			EXPECT_EQ(broken, std::vector<std::string>{c.broken});
		}
	}
}

// BLooper::Lock waits for whoever holds the looper: a live one is a breach;
// one that is gone fails at once, for the GUI thread as for any other.
TEST(ThreadRulesTest, TheGuiThreadMayAskForALooperThatIsGone)
{
	SKIP_WITHOUT_THREAD_CHECKS();
	BLooper* looper = new BLooper("live");
	looper->Unlock();
	bool locked = false;
	EXPECT_EQ(BrokenOnEventLoop([&] {
		          locked = looper->Lock();
		          if (locked)
			          looper->Unlock();
	          }),
	          std::vector<std::string>{"the GUI thread never waits (BLocker::Lock)"});
	EXPECT_TRUE(locked);

	looper->Lock();
	looper->Quit();
	EXPECT_TRUE(BrokenOnEventLoop([&] { locked = lockGone(looper); }).empty());
	EXPECT_FALSE(locked);
}

TEST(ThreadRulesDeathTest, ABreachEndsTheProgramAtItsCheck)
{
	SKIP_WITHOUT_THREAD_CHECKS();
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH(
	    {
		    ThreadRules::BeginEventLoop();
		    acquire_sem(create_sem(1, "free"));
	    },
	    "OS.cpp:[0-9]+: thread rule broken: the GUI thread never waits \\(acquire_sem\\)");
}

} // namespace
