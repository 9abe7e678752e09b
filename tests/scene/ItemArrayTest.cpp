// The growable array: linear growth that keeps its contents, and accesses
// outside it that are reported and never reach memory it does not own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ItemArray.h"

namespace {

struct Record
{
	int a;
	float b;
};

struct GrowthCase
{
	int initial, increment, appends, expectedSlots;
};

TEST(ItemArrayGrowth, AddsOneIncrementWhenFull)
{
	// Slots grow by a whole increment at the append that finds the array full, not at the one that
	// fills it: 3 slots growing by 2 become 5 at the fourth append, 7 at the sixth and 9 at the
	// eighth.
	const GrowthCase cases[] = {
	    {100, 100, 100, 100}, {100, 100, 101, 200}, {100, 100, 201, 300},
	    {50, 50, 50, 50},     {50, 50, 51, 100},    {3, 2, 8, 9},
	};
	for (const GrowthCase& c : cases) {
		SCOPED_TRACE(testing::Message() << c.appends << " appends to " << c.initial);
		ItemArray<Record> array(c.initial, c.increment);
		EXPECT_EQ(array.slots(), c.initial);
		for (int n = 0; n < c.appends; n++)
			array.append(Record{n, n * 0.5f});
		EXPECT_EQ(array.count(), c.appends);
		EXPECT_EQ(array.slots(), c.expectedSlots);
		for (int n = 0; n < c.appends; n++) {
			EXPECT_EQ(array[n].a, n);
			EXPECT_EQ(array[n].b, n * 0.5f);
		}
	}
}

// The report is the check's line and the fatal-error line, and the place it
// names holds that very check.
void expectReportOf(const std::string& out, const std::string& condition)
{
	const std::string tail =
	    ": Failed assertion `" + condition + "'\nFATAL ERROR: Failed assertion!\n";
	// The subtractions below are unsigned, so output no longer than the tail has to stop here. A
	// failed ASSERT leaves only this helper; the calling test goes on.
	ASSERT_GT(out.size(), tail.size()) << out;
	ASSERT_EQ(out.substr(out.size() - tail.size()), tail) << out;
	const std::string place = out.substr(0, out.size() - tail.size());
	// The last colon is the one before the line number, since the path itself may hold others.
	const size_t colon = place.rfind(':');
	ASSERT_NE(colon, std::string::npos) << out;
	const std::string file = place.substr(0, colon);
	EXPECT_EQ(file.substr(file.size() - std::string("scene/ItemArray.h").size()),
	          "scene/ItemArray.h");
	// The path is opened just as the check printed it, so the header must be reachable under that
	// name from where the test runs.
	std::ifstream source(file);
	ASSERT_TRUE(source.good()) << "the report names " << file;
	std::string text;
	// After n reads, text holds line n, which must contain the whole check: splitting it over two
	// lines in the header fails the test.
	for (int n = std::stoi(place.substr(colon + 1)); n > 0; n--)
		std::getline(source, text);
	EXPECT_NE(text.find("WHORLEX_CHECK(" + condition + ")"), std::string::npos) << text;
}

struct BadIndexCase
{
	int index;
	const char* condition;
};

TEST(ItemArrayAccess, ReportsABadIndexAndYieldsAZeroedSpare)
{
	// The array below is exactly full, so index 3 lies past its slots as well as its elements.
	const BadIndexCase cases[] = {
	    {3, "index < num_items"}, {4, "index < num_items"},   {1 << 30, "index < num_items"},
	    {-1, "index >= 0"},       {-(1 << 30), "index >= 0"},
	};
	for (const BadIndexCase& c : cases) {
		SCOPED_TRACE(c.index);
		ItemArray<Record> array(3, 3);
		for (int n = 0; n < 3; n++)
			array.append(Record{n + 1, 1.5f});

		testing::internal::CaptureStdout();
		Record& spare = array[c.index];
		expectReportOf(testing::internal::GetCapturedStdout(), c.condition);
		EXPECT_EQ(spare.a, 0);
		EXPECT_EQ(spare.b, 0.0f);

		// A value left in the spare must not show up in the next bad access, made here through a
		// const reference. What that access prints is discarded unchecked.
		spare.a = 99;
		testing::internal::CaptureStdout();
		const ItemArray<Record>& constant = array;
		EXPECT_EQ(constant[c.index].a, 0) << "the spare is zeroed anew on every bad access";
		testing::internal::GetCapturedStdout();
		for (int n = 0; n < 3; n++)
			EXPECT_EQ(array[n].a, n + 1) << "the real elements are untouched";
	}
}

size_t linesIn(const std::string& text)
{
	return size_t(std::count(text.begin(), text.end(), '\n'));
}

// A model's bad indices are met again on every frame: each is reported once,
// and no more than the limit of them, however often they come back.
TEST(ItemArrayAccess, ReportsEachBadIndexOnceAndAtMostTheLimit)
{
	constexpr int limit = ItemArray<Record>::reportLimit;
	struct Case
	{
		int differentIndices;
		// Each report takes two lines on standard output; passing the limit adds a single line on
		// standard error. The last case needs a limit below 1000.
		size_t reportLines, noteLines;
	} cases[] = {{1, 2, 0}, {limit, 2 * limit, 0}, {limit + 1, 2 * limit, 1}, {1000, 2 * limit, 1}};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.differentIndices << " different bad indices");
		ItemArray<Record> array(3, 3);
		for (int n = 0; n < 3; n++)
			array.append(Record{n + 1, 1.5f});
		testing::internal::CaptureStdout();
		testing::internal::CaptureStderr();
		for (int frame = 0; frame < 50; frame++) {
			for (int i = 0; i < c.differentIndices; i++) {
				// Alternates between both sides of the array without repeating an index: i = 0, 1,
				// 2, 3 gives 3, -2, 5, -4.
				const int index = i % 2 == 0 ? 3 + i : -1 - i;
				EXPECT_EQ(array[index].a, 0);
			}
			EXPECT_EQ(array[1].a, 2);
		}
		const std::string out = testing::internal::GetCapturedStdout();
		const std::string err = testing::internal::GetCapturedStderr();
		EXPECT_EQ(linesIn(out), c.reportLines) << out;
		EXPECT_EQ(linesIn(err), c.noteLines) << err;
		// Cuts out the first two lines, which are the first report. It comes from index 3, hence
		// the upper bound's condition.
		expectReportOf(out.substr(0, out.find('\n', out.find('\n') + 1) + 1), "index < num_items");
	}
}

TEST(ItemArrayAccess, EmptyArrayHasNoValidIndex)
{
	// With no slots at all, the first append has to grow the array before index 0 becomes valid.
	ItemArray<Record> array(0, 10);
	testing::internal::CaptureStdout();
	EXPECT_FALSE(array.checkIndex(0));
	expectReportOf(testing::internal::GetCapturedStdout(), "index < num_items");
	array.append(Record{7, 0});
	testing::internal::CaptureStdout();
	EXPECT_TRUE(array.checkIndex(0));
	EXPECT_EQ(array[0].a, 7);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

} // namespace
