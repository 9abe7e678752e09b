// BreachLog: while one lives, a broken thread rule is written down here
// instead of ending the program, so a test can show which caller breaks
// which rule. Without the checks compiled in, a test that needs them skips.
#ifndef WHORLEX_BREACHLOG_H
#define WHORLEX_BREACHLOG_H

#include <ThreadRules.h>

#include <mutex>
#include <string>
#include <vector>

#ifdef WHORLEX_THREAD_CHECKS
#define SKIP_WITHOUT_THREAD_CHECKS() (void)0
#else
#define SKIP_WITHOUT_THREAD_CHECKS() GTEST_SKIP() << "built without WHORLEX_THREAD_CHECKS"
#endif

class BreachLog
{
public:
	BreachLog() : fPrevious(BPrivate::ThreadRules::SetBreachHook(&Record)) { Take(); }
	~BreachLog() { BPrivate::ThreadRules::SetBreachHook(fPrevious); }

	// The rules broken since the last call, in order, and forgets them.
	static std::vector<std::string> Take()
	{
		std::lock_guard lock(Mutex());
		std::vector<std::string> rules;
		rules.swap(Rules());
		return rules;
	}

private:
	static void Record(const char* rule, const char*, int)
	{
		std::lock_guard lock(Mutex());
		Rules().push_back(rule);
	}
	static std::mutex& Mutex()
	{
		static std::mutex mutex; // guards Rules(); taken after everything else
		return mutex;
	}
	static std::vector<std::string>& Rules()
	{
		static std::vector<std::string> rules;
		return rules;
	}

	BPrivate::ThreadRules::BreachHook fPrevious;
};

#endif
