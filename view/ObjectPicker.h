// ObjectPicker: finds which object of a view's scene lies under a point. The
// scene is drawn once more into the back buffer, every object in a flat
// colour that encodes its list position, and the colour under the point is
// read back. Only the pixels asked for are drawn (a scissor box), and the
// state the identification drawing forces is put back before the GL lock is
// let go, so nothing of it ever reaches a frame or the screen.
#ifndef WHORLEX_OBJECTPICKER_H
#define WHORLEX_OBJECTPICKER_H

#include <GL/gl.h>
#include <Point.h>
#include <SupportDefs.h>

#include <functional>

class ObjectView;

class ObjectPicker
{
public:
	// A box of frame-buffer pixels, counted from the lower-left corner.
	struct PixelBox
	{
		GLint x, y;
		GLsizei width, height;
	};

	explicit ObjectPicker(ObjectView& view);

	// The pick code of the point (view coordinates), as ObjectView's
	// ObjectAtPoint answers it. Window thread only.
	int32 codeAt(const BPoint& where);

	// Draws the identification image of the pixels in box into the back
	// buffer, with the objects drawn in list order, and runs read while it
	// stands there; then puts the frames' state back. It takes the GL lock,
	// then objectListLock around the drawing.
	void identify(const PixelBox& box, const std::function<void()>& read);

private:
	void drawIdentification();

	ObjectView& fView;
};

#endif
