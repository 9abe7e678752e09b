// Tile: see Tile.h.
#include "Tile.h"

#include <GL/gl.h>

namespace {

// The viewport is side + 1 pixels across and spans 2 scene units.
float sceneUnitsPerPixel(float side)
{
	return 2 / (side + 1);
}

} // namespace

Tile::Tile(ObjectView* view, float halfSide, float side)
    : GLObject(view), fHalf(halfSide * sceneUnitsPerPixel(side)), fSide(side)
{
	spinX = 0;
	spinY = 0;
}

// Clockwise as seen from the viewer, the front faces' winding here.
void Tile::DoDrawing(bool)
{
	glBegin(GL_QUADS);
	glNormal3f(0, 0, 1);
	glVertex3f(-fHalf, -fHalf, 0);
	glVertex3f(-fHalf, fHalf, 0);
	glVertex3f(fHalf, fHalf, 0);
	glVertex3f(fHalf, -fHalf, 0);
	glEnd();
}

// The pixel read for where has column where.x and row side - where.y, counted
// from the bottom; its centre lies half a pixel further on.
void Tile::placeOver(BPoint where)
{
	const float unit = sceneUnitsPerPixel(fSide);
	x = (int(where.x) + 0.5f) * unit - 1;
	y = (int(fSide - where.y) + 0.5f) * unit - 1;
}
