// Registry: the kit-private table that turns the kernel's integer ids
// (semaphores, threads) into objects. Ids count up from 1 and are never handed
// out twice in a process, so a stale id can only ever fail, never reach a
// newer object. It never calls into the objects it holds.
#ifndef _KIT_REGISTRY_H
#define _KIT_REGISTRY_H

#include <SupportDefs.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace BPrivate {

template <typename T> class Registry
{
public:
	// A fresh id, or B_NO_MEMORY once every positive id has been used.
	int32 NewId()
	{
		std::lock_guard lock(fMutex);
		if (fNextId == INT32_MAX)
			return B_NO_MEMORY;
		return fNextId++;
	}

	void Add(int32 id, std::shared_ptr<T> item)
	{
		std::lock_guard lock(fMutex);
		fItems.emplace(id, std::move(item));
	}

	std::shared_ptr<T> Find(int32 id) const
	{
		std::lock_guard lock(fMutex);
		auto found = fItems.find(id);
		return found == fItems.end() ? nullptr : found->second;
	}

	std::shared_ptr<T> Remove(int32 id)
	{
		std::lock_guard lock(fMutex);
		auto found = fItems.find(id);
		if (found == fItems.end())
			return nullptr;
		std::shared_ptr<T> item = std::move(found->second);
		fItems.erase(found);
		return item;
	}

	size_t Count() const
	{
		std::lock_guard lock(fMutex);
		return fItems.size();
	}

	// The id of an item that matches; the predicate may only read what never
	// changes in an item, since the item's own lock is not taken here.
	template <typename Predicate> int32 FindIdIf(Predicate matches) const
	{
		std::lock_guard lock(fMutex);
		for (const auto& [id, item] : fItems) {
			if (matches(*item))
				return id;
		}
		return B_NAME_NOT_FOUND;
	}

private:
	// Guards fItems and fNextId, for one look-up or change at a time. It is the
	// innermost lock: nothing else is taken while it is held.
	mutable std::mutex fMutex;
	std::unordered_map<int32, std::shared_ptr<T>> fItems;
	int32 fNextId = 1;
};

} // namespace BPrivate

#endif
