/*
 * Collects heap readings until a verdict falls: Add passes on to Judge, which acts only when the
 * count reaches one span or two.
 */
#include "StillHeap.h"

#include <algorithm>
#include <stdexcept>

StillHeap::StillHeap(int seconds)
    : fSeconds(size_t(seconds)), fEarly(0), fLate(0), fBound(0), fDecided(false), fGrew(false)
{
	// One second would make the first half empty, and LeastOf needs at least one reading.
	if (seconds < 2)
		throw std::invalid_argument("a still span takes at least two seconds");
}

void StillHeap::Add(uint64_t bytes)
{
	if (fDecided)
		return;
	fReadings.push_back(bytes);
	Judge();
}

uint64_t StillHeap::LeastOf(size_t from, size_t count) const
{
	return *std::min_element(fReadings.begin() + from, fReadings.begin() + from + count);
}

void StillHeap::Judge()
{
	const size_t half = fSeconds / 2;
	if (fReadings.size() == fSeconds) {
		fEarly = LeastOf(0, half);
		fLate = LeastOf(half, fSeconds - half);
		// An early floor of 100 MB gives a bound of 114 MB.
		fBound = fEarly + fEarly / 10 + 4 * 1024 * 1024;
		fDecided = fLate <= fBound;
	} else if (fReadings.size() == 2 * fSeconds) {
		// The rise was read for as long again: it stays, or it was a swing.
		fLate = LeastOf(fSeconds, fSeconds);
		fGrew = fLate > fBound;
		fDecided = true;
	}
}
