// ProbeGLView: an OpenGL view for tests that records its hooks (on the window's
// thread) and paints itself one colour on demand, from any thread.
#ifndef WHORLEX_PROBEGLVIEW_H
#define WHORLEX_PROBEGLVIEW_H

#include "Recorder.h"
#include "ScreenShot.h"

#include <GLView.h>
#include <OS.h>

#include <atomic>
#include <functional>

struct MouseCall
{
	uint32 what;         // the hook, as the code of its message
	BPoint where;        // the hook's argument
	int32 buttons;       // "buttons" of the current message
	uint32 transit;      // MouseMoved only
	uint32 modifiersNow; // modifiers() during the hook
	bool currentMatches; // the current message is this hook's, with this "where"
	bool onWindowThread;
	bool windowLocked;
};

struct Size
{
	float width;
	float height;
	bool operator==(const Size& other) const = default;
};

class ProbeGLView : public BGLView
{
public:
	explicit ProbeGLView(BRect frame, uint32 resizingMode = B_FOLLOW_ALL);

	void AttachedToWindow() override;
	// Runs onDetached before the base class's hook, as a program stops its
	// drawing threads there.
	void DetachedFromWindow() override;
	void MouseDown(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MouseUp(BPoint where) override;
	void FrameResized(float width, float height) override;
	void Draw(BRect updateRect) override;

	// Locks the window, then the GL lock; fills the whole surface, in
	// device pixels, with the colour, and presents it.
	void Paint(Rgb color);
	// The same with its left half one colour and its right half another.
	void PaintHalves(Rgb left, Rgb right);
	// The same with the device pixels' columns in two colours by turns,
	// from the left.
	void PaintColumns(Rgb even, Rgb odd);
	// As a program picks: draws the columns again without presenting them
	// and reads back the device pixel under the view's point.
	Rgb PickColumns(Rgb even, Rgb odd, BPoint where);

	// With grabPointer, MouseDown asks for every pointer event until release.
	std::atomic<bool> grabPointer{false};
	Recorder<MouseCall> mouse;
	Recorder<Size> resizes;
	std::atomic<int> draws{0};
	// In AttachedToWindow, before the window is shown: a context was current
	// and kept the state set.
	std::atomic<bool> contextInAttached{false};
	std::function<void()> onDetached;

private:
	void PaintWith(const std::function<void()>& draw);
	void BeginPixels();
	void EndPixels();
	void DrawHalves(Rgb left, Rgb right);
	void DrawColumns(Rgb even, Rgb odd);
	void RecordMouse(uint32 what, BPoint where, uint32 transit);
};

#endif
