// TileScene: see TileScene.h.
#include "TileScene.h"

#include "GLObject.h"

TileScene::TileScene(int32 count, float side, float pitch, float halfSide)
    : count(count), side(side), pitch(pitch), halfSide(halfSide)
{
}

int32 TileScene::perRow() const
{
	return int32((side - pitch) / pitch);
}

BPoint TileScene::over(int32 index) const
{
	return BPoint(pitch / 2 + pitch * (index % perRow()), pitch / 2 + pitch * (index / perRow()));
}

BPoint TileScene::between(int32 index) const
{
	return over(index) + BPoint(pitch / 2, pitch / 2);
}

void TileScene::fill(ProbeView& view) const
{
	replaceObjects(
	    view,
	    [&](int32 i) {
		    Tile* tile = new Tile(&view, halfSide, side);
		    tile->placeOver(over(i));
		    return tile;
	    },
	    count);
}

Tile* TileScene::oneTile(ProbeView& view, float halfSide, float side, BPoint where)
{
	Tile* tile = new Tile(&view, halfSide, side);
	tile->placeOver(where);
	replaceObjects(
	    view, [&](int32) { return tile; }, 1);
	return tile;
}

void TileScene::replaceObjects(ProbeView& view, const std::function<GLObject*(int32)>& make,
                               int32 count)
{
	view.objectListLock.Lock();
	for (int32 i = 0; i < view.objectList.CountItems(); i++)
		delete objectAt(view, i);
	view.objectList.MakeEmpty();
	for (int32 i = 0; i < count; i++)
		view.objectList.AddItem(make(i));
	view.objectListLock.Unlock();
}
