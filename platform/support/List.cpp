// BList: a pointer list on std::vector that reserves a whole block at a time.
// It never reads outside its items: every index is checked first.
#include <List.h>

#include <algorithm>
#include <cstdint>
#include <new>

// Both ways of adding meet in the indexed AddItem, which has Grow make room before it inserts, so
// a lack of memory shows before any item moves. Removing by pointer finds the index, then removes
// by index. What the pointers refer to is never freed here.
BList::BList(int32 blockSize) : fBlockSize(std::max<int32>(blockSize, 1))
{
}

BList::BList(const BList& other) = default;

BList& BList::operator=(const BList& other) = default;

BList::~BList() = default;

bool BList::Grow()
{
	if (fItems.size() < fItems.capacity())
		return true;
	if (fItems.size() >= static_cast<size_t>(INT32_MAX))
		return false;
	// Full at 20 items with a block of 20, this asks for 40; the cap keeps the count within int32.
	size_t wanted = std::min<size_t>(fItems.size() + fBlockSize, INT32_MAX);
	try {
		fItems.reserve(wanted);
	} catch (const std::bad_alloc&) {
		return false;
	}
	return true;
}

bool BList::AddItem(void* item)
{
	return AddItem(item, CountItems());
}

bool BList::AddItem(void* item, int32 index)
{
	// An index equal to the count appends. Grow comes last, so a bad index reserves nothing.
	if (index < 0 || index > CountItems() || !Grow())
		return false;
	fItems.insert(fItems.begin() + index, item);
	return true;
}

void* BList::RemoveItem(int32 index)
{
	if (index < 0 || index >= CountItems())
		return nullptr;
	void* item = fItems[index];
	fItems.erase(fItems.begin() + index);
	return item;
}

bool BList::RemoveItem(void* item)
{
	// Only the first match goes; later duplicates stay.
	int32 index = IndexOf(item);
	if (index < 0)
		return false;
	RemoveItem(index);
	return true;
}

void BList::MakeEmpty()
{
	fItems.clear();
}

void* BList::ItemAt(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return nullptr;
	return fItems[index];
}

int32 BList::IndexOf(void* item) const
{
	auto found = std::find(fItems.begin(), fItems.end(), item);
	return found == fItems.end() ? -1 : static_cast<int32>(found - fItems.begin());
}

int32 BList::CountItems() const
{
	return static_cast<int32>(fItems.size());
}

bool BList::IsEmpty() const
{
	return fItems.empty();
}
