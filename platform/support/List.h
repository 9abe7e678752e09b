// List.h: an ordered list of untyped pointers that grows in blocks. Adding
// fails (false) rather than throwing when memory runs out.
#ifndef _LIST_H
#define _LIST_H

#include <SupportDefs.h>

#include <vector>

class BList {
public:
	explicit BList(int32 blockSize = 20);
	BList(const BList& other);
	BList& operator=(const BList& other);
	~BList();

	bool AddItem(void* item);
	bool AddItem(void* item, int32 index);
	void* RemoveItem(int32 index);
	bool RemoveItem(void* item);
	void MakeEmpty();

	// Null for an index outside the list.
	void* ItemAt(int32 index) const;
	int32 IndexOf(void* item) const;
	int32 CountItems() const;
	bool IsEmpty() const;

private:
	bool Grow();

	std::vector<void*> fItems;
	int32 fBlockSize; // the list grows by this many items at a time
};

#endif
