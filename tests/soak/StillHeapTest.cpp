// The soak's rule for a heap that holds still, on readings made up to sit on
// either side of its bound.
#include "StillHeap.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

constexpr uint64_t MB = 1024 * 1024;

// n readings of the same floor.
std::vector<uint64_t> flat(int n, uint64_t bytes)
{
	return std::vector<uint64_t>(size_t(n), bytes);
}

std::vector<uint64_t> operator+(std::vector<uint64_t> a, const std::vector<uint64_t>& b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}

// A floor rising by step every second from start.
std::vector<uint64_t> rising(int n, uint64_t start, uint64_t step)
{
	std::vector<uint64_t> readings;
	for (int i = 0; i < n; i++)
		readings.push_back(start + uint64_t(i) * step);
	return readings;
}

struct Case
{
	const char* name;
	int seconds;
	std::vector<uint64_t> readings;
	size_t readingsTaken; // when the rule had decided
	bool grew;
	int64_t growth;
};

class StillHeapRule : public ::testing::TestWithParam<Case>
{
};

TEST_P(StillHeapRule, Judges)
{
	const Case& c = GetParam();
	StillHeap heap(c.seconds);
	size_t taken = 0;
	for (uint64_t reading : c.readings) {
		if (heap.Decided())
			break;
		heap.Add(reading);
		taken++;
	}
	ASSERT_TRUE(heap.Decided());
	EXPECT_EQ(taken, c.readingsTaken);
	EXPECT_EQ(heap.Grew(), c.grew);
	EXPECT_EQ(heap.Growth(), c.growth);
}

// 100 MB early gives a bound of 100 + 10 + 4 MB.
INSTANTIATE_TEST_SUITE_P(
    Soak, StillHeapRule,
    ::testing::Values(
        Case{"Flat", 8, flat(8, 100 * MB), 8, false, 0},
        Case{"FallingIsNoGrowth", 8, flat(4, 100 * MB) + flat(4, 90 * MB), 8, false,
             -10 * int64_t(MB)},
        // Only the least reading of each half counts: a frame's peak does not.
        Case{"PeaksAreNotFloors", 8,
             std::vector<uint64_t>{100 * MB, 300 * MB, 100 * MB, 300 * MB, 101 * MB, 400 * MB,
                                   500 * MB, 600 * MB},
             8, false, int64_t(MB)},
        Case{"RiseUpToTheBound", 8, flat(4, 100 * MB) + flat(4, 114 * MB), 8, false,
             14 * int64_t(MB)},
        // Past the bound the span is read again; a swing that comes back passes.
        Case{"SwingThatComesBack", 8,
             flat(4, 100 * MB) + flat(4, 115 * MB) + flat(4, 130 * MB) + flat(4, 104 * MB), 16,
             false, 4 * int64_t(MB)},
        Case{"RiseThatStays", 8, flat(4, 100 * MB) + flat(12, 115 * MB), 16, true,
             15 * int64_t(MB)},
        // Memory lost frame by frame: 1 MB a second is within the bound over
        // 8 s, and plainly past it over 30.
        Case{"SlowLeakOverAShortSpan", 8, rising(16, 10 * MB, MB), 8, false, 4 * int64_t(MB)},
        Case{"SlowLeakOverALongSpan", 30, rising(60, 10 * MB, MB), 60, true, 30 * int64_t(MB)},
        // An odd span: the second half is the longer one.
        Case{"OddSpan", 5, std::vector<uint64_t>{100 * MB, 100 * MB, 200 * MB, 200 * MB, 100 * MB},
             5, false, 0}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(StillHeap, UndecidedUntilTheSpanIsRead)
{
	StillHeap heap(4);
	for (int i = 0; i < 3; i++) {
		heap.Add(MB);
		EXPECT_FALSE(heap.Decided());
	}
	heap.Add(MB);
	EXPECT_TRUE(heap.Decided());
	heap.Add(1000 * MB);
	EXPECT_FALSE(heap.Grew()) << "a reading after the verdict changes nothing";
}

TEST(StillHeap, RefusesASpanTooShortToHalve)
{
	EXPECT_THROW(StillHeap(1), std::invalid_argument);
}

} // namespace
