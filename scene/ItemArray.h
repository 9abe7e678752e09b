// ItemArray: a growable array of plain records (copied by value with memcpy and
// realloc) whose every indexed access is checked. It owns its storage and
// frees it, but never what its elements point to. An access outside the array
// is reported and answered with a zeroed element of the array's own, so a bad
// index in a model file can never reach memory the array does not own. That
// spare element is written on a bad access, so readers of one array must take
// turns as writers do (the view draws a mesh only under its GL lock).
//
// A bad index in a model is met again on every frame, so each array reports
// a given bad index once, and at most reportLimit different ones; the first
// bad index past that limit gets one line on standard error saying the rest
// go unreported. An array thus prints at most 2 * reportLimit + 1 lines in its
// whole life, however long the program draws it.
#ifndef WHORLEX_ITEMARRAY_H
#define WHORLEX_ITEMARRAY_H

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "error.h"

template <typename T> class ItemArray
{
	static_assert(std::is_trivially_copyable_v<T>, "elements move with realloc");

public:
	ItemArray(int initialSlots, int slotIncrement)
	    : items(static_cast<T*>(std::malloc(sizeof(T) * initialSlots))), num_items(0),
	      num_slots(items != nullptr ? initialSlots : 0), slot_inc(slotIncrement)
	{
	}
	~ItemArray() { std::free(items); }
	ItemArray(const ItemArray&) = delete;
	ItemArray& operator=(const ItemArray&) = delete;

	// Grows by slot_inc slots when full. Should memory run out, the item is
	// dropped with a line on standard error and the array stays as it was.
	void append(const T& item)
	{
		if (num_items == num_slots && !grow())
			return;
		std::memcpy(&items[num_items], &item, sizeof(T));
		num_items++;
	}

	// Makes room for count items at once, in whole increments, so the slots
	// end as many as appending one by one would leave.
	void reserve(int count)
	{
		if (count <= num_slots || slot_inc <= 0)
			return;
		const long wanted =
		    num_slots + (long(count - num_slots) + slot_inc - 1) / slot_inc * slot_inc;
		T* larger = static_cast<T*>(std::realloc(items, sizeof(T) * wanted));
		if (larger == nullptr)
			return;
		items = larger;
		num_slots = int(wanted);
	}

	// Different bad indices reported by the assertion convention, at most.
	static constexpr int reportLimit = 8;

	// Answers whether the index is valid; an index outside 0 .. num_items - 1
	// is reported by the assertion convention the first time it is met.
	bool checkIndex(int index) const
	{
		if (index >= 0 && index < num_items)
			return true;
		if (firstReportOf(index))
			(void)(WHORLEX_CHECK(index >= 0) && WHORLEX_CHECK(index < num_items));
		return false;
	}

	T& operator[](int index)
	{
		if (!checkIndex(index))
			return outside();
		return items[index];
	}
	const T& operator[](int index) const
	{
		if (!checkIndex(index))
			return outside();
		return items[index];
	}

	int count() const { return num_items; }
	int slots() const { return num_slots; }

private:
	bool grow()
	{
		T* larger = static_cast<T*>(std::realloc(items, sizeof(T) * (num_slots + slot_inc)));
		if (larger == nullptr) {
			std::fprintf(stderr, "Whorlex: out of memory; an item of a model is left out\n");
			return false;
		}
		items = larger;
		num_slots += slot_inc;
		return true;
	}

	// Remembers the bad index; false when it was reported before, or when the
	// limit is reached.
	bool firstReportOf(int index) const
	{
		if (fReportedCount > reportLimit)
			return false;
		for (int i = 0; i < fReportedCount; i++) {
			if (fReported[i] == index)
				return false;
		}
		if (fReportedCount == reportLimit) {
			fReportedCount++;
			std::fprintf(stderr, "Whorlex: more bad indices into one array of the model; "
			                     "they are not reported\n");
			return false;
		}
		fReported[fReportedCount++] = index;
		return true;
	}

	// Zeroed anew on every bad access, since a caller may have written to it
	// through the reference it got last time.
	T& outside() const
	{
		std::memset(static_cast<void*>(&fOutside), 0, sizeof(T));
		return fOutside;
	}

	T* items;
	int num_items;
	int num_slots;
	int slot_inc;
	mutable T fOutside;
	// The bad indices reported so far; one past reportLimit once the limit
	// was announced. Written on a bad access, as fOutside is.
	mutable int fReported[reportLimit];
	mutable int fReportedCount = 0;
};

#endif
