// ObjectView: the OpenGL view of the main window and the owner of the scene.
// It keeps the scene objects, runs the render thread that spins and draws
// them, holds the rendering options, keeps the projection in step with its
// size and carries out the menu commands. The window thread only ever changes
// state and wakes the render thread; it never draws a frame itself.
#ifndef WHORLEX_OBJECTVIEW_H
#define WHORLEX_OBJECTVIEW_H

#include <GLView.h>
#include <List.h>
#include <Locker.h>
#include <OS.h>

#include <atomic>
#include <span>

#include "Event.h"
#include "GeometryCache.h"
#include "Relaxed.h"

class BMessage;
class GLObject;
struct OptionCommand;

// The full path of the model file, "<etc folder>/quentle.data", always
// terminated. The view's constructor fills it; every new model copy reads it.
extern char quentlePath[1024];

class ObjectView : public BGLView
{
public:
	// The commands of the menus: four characters, the first in the most
	// significant byte.
	// "addm" adds one copy of the model, or as many as its int32 "count"
	// says (at most kMostCopiesAtOnce), all at once.
	static constexpr uint32 kAddModel = 0x6164646D;          // "addm"
	static constexpr uint32 kTogglePerspective = 0x70727370; // "prsp"
	static constexpr uint32 kToggleFps = 0x66707320;         // "fps "
	static constexpr uint32 kToggleFilled = 0x66696C6C;      // "fill"
	static constexpr uint32 kToggleLighting = 0x6C697465;    // "lite"
	static constexpr uint32 kToggleCulling = 0x63756C6C;     // "cull"
	static constexpr uint32 kToggleZBuffer = 0x7A627566;     // "zbuf"
	static constexpr uint32 kToggleGouraud = 0x676F7572;     // "gour"
	static constexpr uint32 kToggleFog = 0x666F6720;         // "fog "
	static constexpr uint32 kSetLight = 0x6C697473;          // "lits"
	static constexpr int32 kMostCopiesAtOnce = 10000;

	// Loads the first model copy from quentlePath.
	ObjectView(BRect frame, const char* name, uint32 resizingMode, uint32 options);
	// Deletes every scene object, and with the last copy of each model its
	// geometry. The view must be detached first, so that no render thread
	// runs.
	~ObjectView() override;

	void MessageReceived(BMessage* message) override;
	// Sets up OpenGL and starts the render thread.
	void AttachedToWindow() override;
	// Stops the render thread; it returns only once the thread is gone.
	void DetachedFromWindow() override;
	// A click picks the object under the pointer: the primary button starts a
	// turning drag, the secondary one a moving drag, anything else opens the
	// object's menu. A click on no object does nothing.
	void MouseDown(BPoint where) override;
	// Ends a drag; a turning drag whose last step was long enough flings the
	// object into a spin the way it was turned.
	void MouseUp(BPoint where) override;
	// One step of the drag in progress, if any.
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	// Keeps the view the size of its parent.
	void Pulse() override;
	void FrameResized(float newWidth, float newHeight) override;

	// Draws one frame; noPause is false for the first frame after the render
	// thread has waited. Render thread only.
	virtual void DrawFrame(bool noPause);

	// One render pass: applies changed options, rebuilds the projection when
	// needed and spins every object. True when a frame must be drawn. Render
	// thread only, holding shutdownSem.
	bool SpinIt();
	// Rebuilds the projection when a projection input changed; true if it did.
	bool RepositionView();
	// Applies every requested option to OpenGL. The caller holds the GL lock.
	void EnforceState();

	// The rendering options, one row each, in the order of the Options menu:
	// the window builds the menu from them, MessageReceived toggles them, the
	// render pass and EnforceState apply them.
	static std::span<const OptionCommand> Options();

	// The pick code of the point (view coordinates): the list position of the
	// object drawn there, or, for the background, a code that
	// objectList.ItemAt turns into null: 31 while the list holds at most 31
	// objects, the list's count otherwise. ObjectPicker draws the scene once
	// more into the back buffer, for that one pixel, each object in a flat
	// colour of its own, and reads the pixel back; nothing of it is ever
	// shown. Window thread only; it takes the GL lock, then objectListLock.
	int32 ObjectAtPoint(const BPoint& where);

	// The locks below and the GL lock are taken in the order of docs/threads.md.

	// The render thread's wake-up: raised with setEvent by whatever changes
	// what the render thread looks at.
	sem_id redrawSem;
	// Held by the render thread for the whole of each pass, never while it
	// waits; taken by DetachedFromWindow to stop the thread between passes.
	sem_id shutdownSem;
	// The render thread: runs kessikThread from AttachedToWindow until
	// DetachedFromWindow. It alone calls SpinIt, RepositionView and DrawFrame.
	thread_id renderThread;
	// The scene, in drawing and picking order; the view owns every object.
	// objectListLock guards it: the window thread holds it to add an object,
	// the render thread for every walk of the list, the spin included, which
	// also keeps each object's orientation from being seen half rewritten.
	BList objectList;
	BLocker objectListLock;
	// Each model's geometry in the view's one context, shared by its copies.
	GeometryCache geometry;

	// The options, each a row of Options(). The window thread writes the
	// requested flags and showFps; the render thread alone writes the applied
	// twins, after it has told OpenGL. Shared without a lock, each value read
	// and written whole.
	Relaxed<bool> showFps;
	Relaxed<bool> gouraudApplied;
	Relaxed<bool> gouraud;
	Relaxed<bool> zBufferApplied;
	Relaxed<bool> zBuffer;
	Relaxed<bool> cullingApplied;
	Relaxed<bool> culling;
	Relaxed<bool> lightingApplied;
	Relaxed<bool> lighting;
	Relaxed<bool> filledApplied;
	Relaxed<bool> filled;
	Relaxed<bool> perspectiveApplied;
	Relaxed<bool> perspective;
	Relaxed<bool> fogApplied;
	Relaxed<bool> fog;
	// Set while DetachedFromWindow stops the render thread: a frame in
	// progress is left unfinished and never shown.
	std::atomic<bool> stopping;
	// A one-shot frame request from the window side. The render thread reads
	// and clears it in one step, so a request made in between is not lost.
	std::atomic<bool> redrawPending;
	// Height over width. FrameResized sets both under the GL lock; the render
	// thread compares them and sets the applied one when it rebuilds.
	Relaxed<float> viewRatioApplied;
	Relaxed<float> viewRatio;

	// The mouse drag: window thread only. dragObject is never deleted while
	// the view lives, since no object leaves the list.
	float dragLastX;
	float dragLastY;
	float dragDeltaX;
	float dragDeltaY;
	bool dragging;
	GLObject* dragObject;
	uint32 dragButtons;

protected:
	// The clock of the frame-rate ring, in microseconds of system_time.
	virtual bigtime_t FrameTime();

	// The frame-rate ring: render thread only.
	int32 fpsSampleCount;
	int32 fpsOldestSample;
	float fpsSamples[10];

private:
	ObjectView(const ObjectView&) = delete;
	ObjectView& operator=(const ObjectView&) = delete;

	// Start of the current frame-rate interval: render thread only.
	bigtime_t lastFrameTime;
	// The projection's distance input, which nothing changes after
	// construction, and its value at the last projection.
	float objectDistance;
	Relaxed<float> objectDistanceApplied;

	void stopRenderThread();
	void addModels(int32 count);
	void toggleOption(const OptionCommand& option, BMessage* message);
	void setLight(BMessage* message);
	bool drawObjects(bool solid);
	bool sampleFrameRate(bool noPause, float* average);
	void drawFrameRate(float average);
	uint32 clickButtons();
	void startDrag(GLObject* object, uint32 buttons, BPoint where);
	void turnDragged(float dx, float dy);
	void moveDragged(float dx, float dy);
	void endDrag();
};

// One rendering option: its item of the Options menu (label and command),
// the value it starts with, the requested flag that the command toggles and
// the item's mark shows, the applied twin that the render pass compares it
// with, and how the pass gives it to OpenGL.
struct OptionCommand
{
	const char* label;
	uint32 command;
	bool initially;
	Relaxed<bool> ObjectView::*requested;
	// Null for a flag that only the frame reads: its toggle asks for a frame
	// of its own.
	Relaxed<bool> ObjectView::*applied;
	// Gives the flag to OpenGL, holding the GL lock: in the pass that notices
	// a change (inFrame false) and again in every frame's own state. Null
	// for a flag that RepositionView or DrawFrame reads itself.
	void (*apply)(bool on, bool inFrame);
};

// The Lights menu: each light's submenu offers "Off", then these colours in
// menu order. A colour's code is its row of the lights table, so "Blue" (4)
// comes before "Red" (3).
inline constexpr int32 lightOff = 0;
struct LightColour
{
	const char* label;
	int32 code;
};
inline constexpr LightColour lightColours[] = {
    {"White", 1}, {"Yellow", 2}, {"Blue", 4}, {"Red", 3}, {"Green", 5},
};

// The three lights in menu order, each with the colour the view gives it
// when it is attached, which the menu marks at start.
struct LightMenu
{
	const char* label;
	int32 number; // light n is OpenGL's GL_LIGHT0 + n - 1
	int32 startColour;
};
inline constexpr LightMenu lightMenus[] = {
    {"Upper center", 1, 1},
    {"Lower left", 2, 4},
    {"Right", 3, lightOff},
};

#endif
