// ItemArray: a growable array of plain records (copied by value with memcpy and
// realloc) whose every indexed access is checked. It owns its storage and
// frees it, but never what its elements point to. An access outside the array
// is reported and answered with a zeroed element of the array's own, so a bad
// index in a model file can never reach memory the array does not own. That
// spare element is written on a bad access, so readers of one array must take
// turns as writers do (the view draws a mesh only under its GL lock).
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

	// Reports an index outside 0 .. num_items - 1 by the assertion convention
	// and answers whether the index is valid.
	bool checkIndex(int index) const
	{
		return WHORLEX_CHECK(index >= 0) && WHORLEX_CHECK(index < num_items);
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
};

#endif
