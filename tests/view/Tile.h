// Tile: a scene object that is a flat square facing the viewer, small enough
// to put thousands side by side, and the arithmetic that puts one over a
// chosen pixel of a square view in the view's first projection (-1 to 1 both
// ways). It draws nothing else and keeps no state of its own.
#ifndef WHORLEX_TESTS_TILE_H
#define WHORLEX_TESTS_TILE_H

#include "GLObject.h"

#include <Point.h>

class Tile : public GLObject
{
public:
	// halfSide in pixels of a view side pixels wide; the object does not spin.
	Tile(ObjectView* view, float halfSide, float side);

	void DoDrawing(bool forID) override;

	// Centres the tile on the pixel that ObjectAtPoint reads for where.
	void placeOver(BPoint where);

protected:
	const float fHalf; // in scene units

private:
	const float fSide; // the view's side, right - left
};

#endif
