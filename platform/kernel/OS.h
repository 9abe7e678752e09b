// OS.h: kernel services of the kit: counting semaphores, threads and the clock.
//
// Semaphores count like this: a positive count is the number of free units; a
// negative count is minus the number of units that blocked threads wait for.
// release_sem hands a unit straight to a blocked thread, the longest waiting
// first. delete_sem wakes every waiter with B_BAD_SEM_ID, and every later call
// on that id fails the same way. Semaphore and thread ids are never reused
// within a process.
#ifndef _OS_H
#define _OS_H

#include <SupportDefs.h>

typedef int32 sem_id;
typedef int32 thread_id;
typedef status_t (*thread_func)(void* data);

enum {
	B_TIMEOUT = 8,          // acquire_sem_etc: the timeout is relative
	B_RELATIVE_TIMEOUT = 8, // the same flag by its other name
	B_ABSOLUTE_TIMEOUT = 16,
};

enum {
	B_LOW_PRIORITY = 5,
	B_NORMAL_PRIORITY = 10,
	B_DISPLAY_PRIORITY = 15,
	B_URGENT_DISPLAY_PRIORITY = 20,
	B_REAL_TIME_DISPLAY_PRIORITY = 100,
};

#define B_OS_NAME_LENGTH 32
#define B_INFINITE_TIMEOUT (9223372036854775807LL)

sem_id create_sem(int32 count, const char* name);
status_t delete_sem(sem_id id);
status_t acquire_sem(sem_id id);
// With B_RELATIVE_TIMEOUT and a timeout of 0 it returns B_WOULD_BLOCK at once
// when the units are not free, leaving the count unchanged; with a positive
// timeout it gives up with B_TIMED_OUT.
status_t acquire_sem_etc(sem_id id, int32 count, uint32 flags, bigtime_t timeout);
status_t release_sem(sem_id id);
status_t release_sem_etc(sem_id id, int32 count, uint32 flags);
status_t get_sem_count(sem_id id, int32* count);

// The thread is created suspended; resume_thread starts it. Its name is shown by
// the system (top, gdb), cut to what the system allows (15 bytes). Every
// thread runs at the normal priority: Linux does not let a plain process raise
// it.
thread_id spawn_thread(thread_func function, const char* name, int32 priority, void* data);
status_t resume_thread(thread_id thread);
// Starts a thread that was never resumed, waits for its end and gives its exit
// value; the id is unknown afterwards. A thread cannot wait for itself
// (B_BAD_VALUE). A thread that ended before anyone waited for it is no longer
// found by name nor resumed, but a wait still gives its exit value, for the
// last 1024 threads that ended so (ExitValues::kKept); for an older one it
// gives B_BAD_THREAD_ID, which says as much, that it has ended.
status_t wait_for_thread(thread_id thread, status_t* exitValue);
// Null name: the calling thread, whoever made it (the main thread gets an id
// on first use). Otherwise a spawned thread of that name, or B_NAME_NOT_FOUND.
thread_id find_thread(const char* name);

// Microseconds from a monotonic clock.
bigtime_t system_time();
status_t snooze(bigtime_t microseconds);

#endif
