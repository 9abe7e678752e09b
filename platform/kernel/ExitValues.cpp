// ExitValues: a short queue, searched from the newest end, since a wait for a
// thread that has just ended is by far the most common look-up.
#include "ExitValues.h"

#include <algorithm>

namespace BPrivate {

void ExitValues::Keep(thread_id thread, status_t exitValue)
{
	std::lock_guard lock(fMutex);
	if (fValues.size() == kKept)
		fValues.pop_front();
	fValues.emplace_back(thread, exitValue);
}

std::optional<status_t> ExitValues::Take(thread_id thread)
{
	std::lock_guard lock(fMutex);
	auto found = std::find_if(fValues.rbegin(), fValues.rend(),
	                          [thread](const auto& kept) { return kept.first == thread; });
	if (found == fValues.rend())
		return std::nullopt;
	status_t exitValue = found->second;
	fValues.erase(std::next(found).base());
	return exitValue;
}

} // namespace BPrivate
