// Event: a wake-up event on a kit semaphore, by which the window thread wakes
// the view's render thread. Raising the event wakes whoever waits at that
// moment and is otherwise forgotten, so a burst of requests costs one pass.
// These functions never block except waitEvent, and never store more than
// one wake-up for a waiter that has announced itself.
#ifndef WHORLEX_EVENT_H
#define WHORLEX_EVENT_H

#include <OS.h>

// Wakes every thread blocked on the event right now and leaves its count at 0.
// Raised while nobody waits, the event is not stored, unless the waiter has
// announced its wait (announceWait): then one wake-up is kept for it.
// Always returns 0.
status_t setEvent(sem_id event);

// The same as setEvent.
status_t signalEvent(sem_id event);

// Blocks until the event is raised, then takes every surplus wake-up, so that
// several releases yield one return. Ends the caller's announcement. Always
// returns 0.
status_t waitEvent(sem_id event);

// The waiter says that it is about to look at what it was woken for and may
// then wait: from now until its next waitEvent, an event raised while it is
// not yet blocked is kept for it instead of being lost.
void announceWait(sem_id event);

// The waiter will not wait on the event again (its thread ends).
void withdrawWait(sem_id event);

#endif
