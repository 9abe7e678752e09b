// LooperLock: see LooperLock.h. The table is never destroyed, so a looper
// that ends while the process exits still finds it.
#include "LooperLock.h"

#include <mutex>
#include <unordered_map>

namespace BPrivate {

namespace {

// Guards the table, for one look-up or change at a time. Innermost: nothing
// is locked while it is held.
std::mutex sTableMutex;

std::unordered_map<const BLooper*, std::shared_ptr<LooperLock>>& Table()
{
	static auto* table = new std::unordered_map<const BLooper*, std::shared_ptr<LooperLock>>;
	return *table;
}

} // namespace

std::shared_ptr<LooperLock> LooperLock::Register(const BLooper* looper)
{
	auto lock = std::make_shared<LooperLock>();
	lock->fLocker.Lock();
	std::lock_guard table(sTableMutex);
	Table()[looper] = lock;
	return lock;
}

void LooperLock::Unregister(const BLooper* looper)
{
	std::lock_guard table(sTableMutex);
	Table().erase(looper);
}

std::shared_ptr<LooperLock> LooperLock::Find(const BLooper* looper)
{
	std::lock_guard table(sTableMutex);
	auto found = Table().find(looper);
	return found == Table().end() ? nullptr : found->second;
}

bool LooperLock::Lock()
{
	if (!fLocker.Lock())
		return false;
	std::thread::id ender = fEnder;
	if (ender == std::thread::id() || ender == std::this_thread::get_id())
		return true;
	fLocker.Unlock();
	return false;
}

void LooperLock::Unlock()
{
	fLocker.Unlock();
}

bool LooperLock::IsLocked() const
{
	return fLocker.IsLocked();
}

void LooperLock::BeginEnding()
{
	fEnder = std::this_thread::get_id();
}

} // namespace BPrivate
