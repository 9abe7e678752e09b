// GLObject: what every scene object has in common (a place, an orientation
// that spins, a colour, a solidity) and how it is set up to be drawn. The
// geometry itself is the subclass's. It owns nothing and locks nothing itself;
// which of the view's locks its callers hold is in docs/threads.md.
#ifndef WHORLEX_GLOBJECT_H
#define WHORLEX_GLOBJECT_H

#include <Point.h>

#include <atomic>

#include "Quaternion.h"
#include "Relaxed.h"

class ObjectView;

class GLObject
{
public:
	explicit GLObject(ObjectView* parentView);
	virtual ~GLObject();

	// Draws the object at its place and in its orientation. For picking, forID
	// is true and the object shows in the flat colour idColor (red, green,
	// blue); otherwise idColor is unused. The caller holds the view's GL lock
	// and has the modelview matrix current.
	virtual void Draw(bool forID, const float* idColor);

	// Advances the spin by one render pass; true when the object must be
	// redrawn. It clears changed. The caller holds the view's object-list lock.
	virtual bool SpinIt();

	// The object's popup menu, "Object", opened at where (screen coordinates)
	// with the current colour and solidity marked; the choice changes one of
	// them. It blocks the window thread until the menu closes, and asks the
	// view for a frame whatever came of it. Window thread only.
	virtual void MenuInvoked(BPoint where);

	// The geometry, in model coordinates; called only by Draw.
	virtual void DoDrawing(bool forID);

	// Turns about the world Y axis by aboutY, then about the world X axis by
	// aboutX, both in hundredths of a radian. The caller holds the view's
	// object-list lock.
	void RotateWorldSpace(float aboutY, float aboutX);

	// Written by the window thread (drags, the object menu) while the render
	// thread reads them, each value whole.
	Relaxed<float> turnX{0};
	Relaxed<float> turnY{0};
	Relaxed<float> spinX{2.0};
	Relaxed<float> spinY{2.0};
	Relaxed<float> x{0};
	Relaxed<float> y{0};
	Relaxed<float> z{-2.0};
	Relaxed<int> solidity{0};

	// Read and written only by SpinIt.
	float lastTurnX = 0;
	float lastTurnY = 0;

	// Every reader and writer of the orientation holds the view's object-list
	// lock, so nobody sees it half rewritten.
	Quaternion orientation;

	Relaxed<int> color{4};
	// The appearance changed since the last render pass. The window thread
	// sets it after it changed color or solidity; SpinIt takes it, so the
	// frame of that pass reads the fields after the change.
	std::atomic<bool> changed{false};
	ObjectView* parentView;
};

#endif
