// ThreadRules: see ThreadRules.h. The records are per thread, so keeping them
// costs no lock; only the hook is shared.
#include "ThreadRules.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#include <sanitizer/common_interface_defs.h>
#else
#include <execinfo.h>
#include <unistd.h>
#endif

namespace BPrivate {

namespace {

std::atomic<ThreadRules::BreachHook> sHook{nullptr};
thread_local bool tOnEventLoop = false;
thread_local int tGLHolds = 0;

void PrintStack()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
	__sanitizer_print_stack_trace();
#else
	void* frames[64];
	backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
#endif
}

} // namespace

ThreadRules::BreachHook ThreadRules::SetBreachHook(BreachHook hook)
{
	return sHook.exchange(hook);
}

void ThreadRules::Broken(const char* rule, const char* file, int line)
{
	if (BreachHook hook = sHook.load()) {
		hook(rule, file, line);
		return;
	}
	std::fprintf(stderr, "%s:%d: thread rule broken: %s (see docs/threads.md)\n", file, line, rule);
	PrintStack();
	std::abort();
}

void ThreadRules::BeginEventLoop()
{
	tOnEventLoop = true;
}

void ThreadRules::EndEventLoop()
{
	tOnEventLoop = false;
}

bool ThreadRules::OnEventLoop()
{
	return tOnEventLoop;
}

void ThreadRules::EnteredGL()
{
	tGLHolds++;
}

// An UnlockGL without a hold is refused by the view itself.
void ThreadRules::LeftGL()
{
	if (tGLHolds > 0)
		tGLHolds--;
}

bool ThreadRules::HoldsGL()
{
	return tGLHolds > 0;
}

} // namespace BPrivate
