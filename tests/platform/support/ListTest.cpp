// BList: order, insertion and removal by index and by item, bounds, growth
// past its block, and copies that do not share storage.
#include <List.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Distinct pointers to put in lists; nothing is ever read through them.
int gItems[64];

// The same number gives the same address each time, so tests can compare items by pointer. The
// number must stay within 0 to 63, the bounds of gItems.
void* Item(int i)
{
	return &gItems[i];
}

// Reads through CountItems and ItemAt, so comparing the result checks the count, the order and the
// identity of the items at once.
std::vector<void*> Contents(const BList& list)
{
	std::vector<void*> contents;
	for (int32 i = 0; i < list.CountItems(); i++)
		contents.push_back(list.ItemAt(i));
	return contents;
}

BList ListOf(std::initializer_list<int> items, int32 blockSize = 20)
{
	BList list(blockSize);
	for (int i : items)
		EXPECT_TRUE(list.AddItem(Item(i)));
	return list;
}

TEST(List, GrowsPastItsBlockKeepingOrder)
{
	// 45 items outgrow each of these block sizes; 0 checks that a list given no block size to grow
	// by still takes items.
	for (int32 blockSize : {1, 3, 20, 0}) {
		BList list(blockSize);
		std::vector<void*> expected;
		for (int i = 0; i < 45; i++) {
			ASSERT_TRUE(list.AddItem(Item(i))) << "block " << blockSize << ", item " << i;
			expected.push_back(Item(i));
		}
		EXPECT_EQ(list.CountItems(), 45);
		EXPECT_EQ(Contents(list), expected) << "block " << blockSize;
	}
}

TEST(List, ItemAtOutsideTheListIsNull)
{
	BList list = ListOf({0, 1, 2});
	// With three items, 3 is the first index past the end; the two extremes would expose index
	// arithmetic that overflows.
	for (int32 index : {-1, 3, 4, 1000, INT32_MIN, INT32_MAX})
		EXPECT_EQ(list.ItemAt(index), nullptr) << "index " << index;
	EXPECT_EQ(BList().ItemAt(0), nullptr);
}

struct InsertCase
{
	int32 index;
	bool added;
	// Item numbers rather than pointers; 9 stands for the inserted item, which the starting list
	// lacks.
	std::vector<int> after;
};

void PrintTo(const InsertCase& test, std::ostream* out)
{
	*out << "index " << test.index;
}

class ListInsert : public testing::TestWithParam<InsertCase>
{
};

TEST_P(ListInsert, AtAnIndexFromZeroToTheCount)
{
	BList list = ListOf({0, 1, 2});
	EXPECT_EQ(list.AddItem(Item(9), GetParam().index), GetParam().added);
	std::vector<void*> expected;
	for (int i : GetParam().after)
		expected.push_back(Item(i));
	EXPECT_EQ(Contents(list), expected);
}

// An index equal to the count appends, so 3 is accepted; 4 and -1 are refused and must leave the
// list as it was.
INSTANTIATE_TEST_SUITE_P(List, ListInsert,
                         testing::Values(InsertCase{0, true, {9, 0, 1, 2}},
                                         InsertCase{1, true, {0, 9, 1, 2}},
                                         InsertCase{3, true, {0, 1, 2, 9}},
                                         InsertCase{4, false, {0, 1, 2}},
                                         InsertCase{-1, false, {0, 1, 2}}));

TEST(List, RemovesByIndexAndByItem)
{
	BList list = ListOf({0, 1, 2, 1, 3});
	// The int32 cast selects removal by index, which returns the removed pointer; removal by item
	// returns whether it was found. The list goes from 0 1 2 1 3 to 1 2 1 3, then to 2 1 3.
	EXPECT_EQ(list.RemoveItem(int32(0)), Item(0));
	EXPECT_EQ(list.RemoveItem(int32(10)), nullptr);
	EXPECT_EQ(list.RemoveItem(int32(-1)), nullptr);
	EXPECT_TRUE(list.RemoveItem(Item(1))) << "the first of two equal items goes";
	EXPECT_FALSE(list.RemoveItem(Item(7)));
	EXPECT_EQ(Contents(list), (std::vector<void*>{Item(2), Item(1), Item(3)}));
	EXPECT_EQ(list.IndexOf(Item(3)), 2);
	EXPECT_EQ(list.IndexOf(Item(0)), -1);
	list.MakeEmpty();
	EXPECT_TRUE(list.IsEmpty());
	EXPECT_EQ(list.CountItems(), 0);
	EXPECT_EQ(list.ItemAt(0), nullptr);
}

TEST(List, CopiesAreIndependent)
{
	BList original = ListOf({0, 1});
	BList copy(original);
	BList assigned;
	// Assigning to an existing list exercises operator=; an initializer would call the copy
	// constructor again.
	assigned = original;
	original.AddItem(Item(2));
	// Removing the first item shifts the rest, which would show in a copy sharing the storage even
	// if it kept its own count.
	original.RemoveItem(int32(0));
	std::vector<void*> before{Item(0), Item(1)};
	EXPECT_EQ(Contents(copy), before);
	EXPECT_EQ(Contents(assigned), before);
	EXPECT_EQ(Contents(original), (std::vector<void*>{Item(1), Item(2)}));
}

} // namespace
