// ObjectPicker: see ObjectPicker.h. Every OpenGL call here happens under the
// view's GL lock, with objectListLock inside it (docs/threads.md).
#include "ObjectPicker.h"

#include <algorithm>

#include "GLObject.h"
#include "ObjectView.h"
#include "Tables.h"

namespace {

// Pick colours. Position i = 31 * row + column, column 0 to 30: the column
// goes in red as (255 - 8 * column) / 255, the row in green and blue in steps
// of 8 (green its low five bits, blue the next five), so the first 31 objects
// are plain shades of red. Every channel decodes right when read back up to 7
// below what was drawn. Red 0 is the background's, whatever green and blue say.
constexpr int32 pickColumns = 31;
constexpr int32 pickRows = 32 * 32;
// Objects from here on are drawn in the background's colour: they still hide
// what lies behind them, but a click on them picks nothing.
constexpr int32 pickablePositions = pickColumns * pickRows;

void pickColour(int32 position, float colour[3])
{
	if (position >= pickablePositions) {
		colour[0] = colour[1] = colour[2] = 0;
		return;
	}
	const int32 column = position % pickColumns;
	const int32 row = position / pickColumns;
	colour[0] = float((255 - 8 * column) / 255.0);
	colour[1] = float(8 * (row % 32) / 255.0);
	colour[2] = float(8 * (row / 32) / 255.0);
}

int32 pickCode(const GLubyte pixel[3], int32 count)
{
	const int32 background = std::max(pickColumns, count);
	const int32 column = (255 - pixel[0]) >> 3;
	if (column == pickColumns)
		return background;
	const int32 row = ((pixel[1] + 7) >> 3) + 32 * ((pixel[2] + 7) >> 3);
	const int32 position = pickColumns * row + column;
	return position < count ? position : background;
}

} // namespace

ObjectPicker::ObjectPicker(ObjectView& view) : fView(view)
{
}

// The click's pixel alone decides, so it is the only one drawn: the device
// pixel under the point, counted from the lower-left corner.
int32 ObjectPicker::codeAt(const BPoint& where)
{
	const BPoint pixel = fView.DevicePixelAt(where);
	const PixelBox pixelBox{GLint(pixel.x), GLint(fView.DeviceBounds().bottom - pixel.y), 1, 1};
	// A point outside the frame buffer reads nothing and keeps the black.
	GLubyte colour[4] = {0, 0, 0, 0};
	const int32 count = fView.objectList.CountItems();
	identify(pixelBox, [&] {
		glReadBuffer(GL_BACK);
		glReadPixels(pixelBox.x, pixelBox.y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, colour);
	});
	return pickCode(colour, count);
}

// The identification drawing inherits depth test, culling, polygon mode and
// matrices from the frames, so what is hit is what the frames show. The GL
// lock is held from the first call to the last, so no frame and no swap of
// the render thread falls between drawing and reading. The scissor box and
// the current colour come back from the attribute stack, everything else
// from the options the frames apply.
void ObjectPicker::identify(const PixelBox& box, const std::function<void()>& read)
{
	fView.LockGL();
	glPushAttrib(GL_SCISSOR_BIT | GL_CURRENT_BIT);
	glScissor(box.x, box.y, box.width, box.height);
	glEnable(GL_SCISSOR_TEST);
	glShadeModel(GL_FLAT);
	glDisable(GL_LIGHTING);
	glDisable(GL_FOG);
	glClearColor(black[0], black[1], black[2], 1.0);
	glClear(fView.zBuffer ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
	drawIdentification();
	read();
	glPopAttrib();
	fView.EnforceState();
	fView.UnlockGL();
}

// Drawing reads every orientation, which a drag and the render pass rewrite
// under objectListLock.
void ObjectPicker::drawIdentification()
{
	fView.objectListLock.Lock();
	for (int32 i = 0; i < fView.objectList.CountItems(); i++) {
		float colour[3];
		pickColour(i, colour);
		static_cast<GLObject*>(fView.objectList.ItemAt(i))->Draw(true, colour);
	}
	fView.objectListLock.Unlock();
}
