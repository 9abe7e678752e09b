// TileScene: scenes of tiles for the picking tests: the view's own first
// object replaced by tiles laid out on a grid of a square view, each over a
// known point, so a test knows what lies under every point it clicks.
#ifndef WHORLEX_TESTS_TILESCENE_H
#define WHORLEX_TESTS_TILESCENE_H

#include "TestWindow.h"
#include "Tile.h"

#include <Point.h>

#include <functional>

class TileScene
{
public:
	// count tiles, row after row, pitch pixels apart, each halfSide pixels
	// from its centre to its edges, in a view side pixels square.
	TileScene(int32 count, float side, float pitch, float halfSide);

	// Empties the view's list and fills it with the tiles; for
	// TestWindow::Prepare, before the view is attached.
	void fill(ProbeView& view) const;
	// A point over tile i.
	BPoint over(int32 index) const;
	// A point between the tiles, over none of them.
	BPoint between(int32 index) const;

	// Replaces the view's objects with those that make returns, in order.
	static void replaceObjects(ProbeView& view, const std::function<GLObject*(int32)>& make,
	                           int32 count);
	// Replaces the view's objects with one tile over where, and gives it.
	static Tile* oneTile(ProbeView& view, float halfSide, float side, BPoint where);

	const int32 count;
	const float side;
	const float pitch;
	const float halfSide;

private:
	int32 perRow() const;
};

#endif
