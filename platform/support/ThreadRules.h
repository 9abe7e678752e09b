// ThreadRules: the kit's thread rules (docs/threads.md) as checks, compiled in
// where WHORLEX_THREAD_CHECKS is set (debug and sanitizer builds). A broken
// rule is reported at the line of the check, with the caller's stack, and
// ends the program, unless a test has put a hook of its own in place. It
// never blocks and never changes what the checked code does.
#ifndef _KIT_THREAD_RULES_H
#define _KIT_THREAD_RULES_H

namespace BPrivate {

class ThreadRules
{
public:
	// Told the rule's text and the file and line of the check that found it
	// broken. The kit goes on after a hook returns.
	using BreachHook = void (*)(const char* rule, const char* file, int line);

	// Null puts back the default (print, then abort). Returns the hook before.
	static BreachHook SetBreachHook(BreachHook hook);
	static void Broken(const char* rule, const char* file, int line);

	// The calling thread runs the desktop's event loop from now on, or no
	// longer. Meanwhile it must never wait for anything of the kit.
	static void BeginEventLoop();
	static void EndEventLoop();
	static bool OnEventLoop();

	// The calling thread took or let go of a GL view's lock (counted per
	// thread, all views together): its holder waits for no looper's lock and
	// not for the GUI thread.
	static void EnteredGL();
	static void LeftGL();
	static bool HoldsGL();
};

} // namespace BPrivate

#ifdef WHORLEX_THREAD_CHECKS
// THREAD_RULE(condition, rule): the rule, a plain sentence, holds here.
#define THREAD_RULE(condition, rule)                                                              \
	((condition) ? (void)0 : BPrivate::ThreadRules::Broken(rule, __FILE__, __LINE__))
#else
// Still compiled, never evaluated: a check cannot rot in the builds without them.
#define THREAD_RULE(condition, rule) ((void)sizeof((condition) ? 1 : 0), (void)sizeof(rule))
#endif

#endif
