// StillHeap: whether the heap grew while nothing changed. The soak pauses its
// input and reads the program's heap floor (WHORLEX_HEAP_REPORT) once a
// second for a span of seconds, as the shells spin on.
//
// The least reading of the span's second half may exceed the least of its
// first half by at most 10 % and 4 MB. A rise past that is read for as long
// again, and is growth only if the least reading of that span stays above the
// bound too. The floor swings with what the spinning shells put on screen (the
// software renderer bins one frame while it draws the last; by tens of MB at
// 60 copies), and a swing comes back down; memory lost frame by frame does not.
// That needs frames well under a second, which is why long soaks run 20
// copies rather than 60.
#ifndef WHORLEX_STILLHEAP_H
#define WHORLEX_STILLHEAP_H

#include <cstddef>
#include <cstdint>
#include <vector>

class StillHeap
{
public:
	// A span of at least two seconds.
	explicit StillHeap(int seconds);

	// The next second's reading, in bytes; ignored once decided.
	void Add(uint64_t bytes);
	bool Decided() const { return fDecided; }

	// Once decided: whether the heap grew, and by how much the floor rose
	// from the first half to the span that was judged (negative if it fell).
	bool Grew() const { return fGrew; }
	int64_t Growth() const { return int64_t(fLate) - int64_t(fEarly); }
	uint64_t Early() const { return fEarly; }
	uint64_t Late() const { return fLate; }

private:
	uint64_t LeastOf(size_t from, size_t count) const;
	void Judge();

	const size_t fSeconds;
	std::vector<uint64_t> fReadings;
	uint64_t fEarly;
	uint64_t fLate;
	uint64_t fBound;
	bool fDecided;
	bool fGrew;
};

#endif
