// Event: see Event.h.
//
// Why the announcement: the render thread reads the window thread's requests
// at the start of a pass and blocks in waitEvent at its end. A request made in
// between would find nobody blocked, and a plain setEvent would drop it while
// the thread went to sleep with the request unseen. So the render thread
// announces itself before it reads anything; a setEvent that finds nobody
// blocked but an announced waiter releases one unit, which the waiter's next
// waitEvent takes at once. Both sides hold announcedLock while they decide, so
// either setEvent sees the announcement, or the request it follows was made
// before the announcement and the pass reads it.
#include "Event.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// Guards announced; one of the innermost locks of docs/threads.md (setEvent
// reaches only the semaphore's own mutex under it).
std::mutex announcedLock;
std::vector<sem_id> announced; // events whose waiter has announced a wait

// Removes the announcement of event; true when there was one. The caller
// holds announcedLock.
bool takeAnnouncement(sem_id event)
{
	const auto found = std::find(announced.begin(), announced.end(), event);
	if (found == announced.end())
		return false;
	announced.erase(found);
	return true;
}

} // namespace

status_t setEvent(sem_id event)
{
	const std::lock_guard<std::mutex> hold(announcedLock);
	int32 count = 0;
	get_sem_count(event, &count);
	if (count < 0)
		release_sem_etc(event, -count, 0);
	else if (takeAnnouncement(event))
		release_sem(event);
	return 0;
}

status_t signalEvent(sem_id event)
{
	return setEvent(event);
}

status_t waitEvent(sem_id event)
{
	acquire_sem(event);
	{
		const std::lock_guard<std::mutex> hold(announcedLock);
		takeAnnouncement(event);
	}
	int32 surplus = 0;
	get_sem_count(event, &surplus);
	if (surplus > 0)
		acquire_sem_etc(event, surplus, 0, 0);
	return 0;
}

void announceWait(sem_id event)
{
	const std::lock_guard<std::mutex> hold(announcedLock);
	if (std::find(announced.begin(), announced.end(), event) == announced.end())
		announced.push_back(event);
}

void withdrawWait(sem_id event)
{
	const std::lock_guard<std::mutex> hold(announcedLock);
	takeAnnouncement(event);
}
