// ObjectView: see ObjectView.h. Every OpenGL call here happens between LockGL
// and UnlockGL, in the lock order of docs/threads.md.
#include "ObjectView.h"

#include <Alert.h>
#include <Application.h>
#include <FindDirectory.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>
#include <ThreadRules.h>
#include <Window.h>

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <malloc.h>

#include "FPS.h"
#include "GLObject.h"
#include "ObjectPicker.h"
#include "Tables.h"
#include "TriangleObject.h"

char quentlePath[1024];

namespace {

using BPrivate::ThreadRules;

// Everything of the view but a render pass runs on its window's thread, with
// the window's lock held; a view in no window belongs to whoever made it.
constexpr const char* kWindowSide = "the view's window side holds the window's lock";

bool windowSide(const ObjectView* view)
{
	return view->Window() == nullptr || view->Window()->IsLocked();
}

// Started from a launcher, nobody sees the model's error line: the desktop's
// alert says the same, for the copy the view starts with only (not for every
// copy added later), unless the read was given up for a quit. It never
// waits for an answer.
void alertUnreadableModel(const GLObject* first)
{
	auto* copy = dynamic_cast<const TriangleObject*>(first);
	if (copy == nullptr || copy->model->readFailure.empty() || BApplication::QuitAsked())
		return;
	const std::string text = "The model file \"" + std::string(quentlePath) +
	                         "\" cannot be read: " + copy->model->readFailure + ".";
	(new BAlert("Whorlex", text.c_str(), "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_STOP_ALERT))
	    ->Go(nullptr);
}

// The options' apply functions; only fog starts differently in a frame's
// own state than in the pass that notices its change.
void applyShading(bool smooth, bool)
{
	glShadeModel(smooth ? GL_SMOOTH : GL_FLAT);
}

void applySwitch(GLenum capability, bool on)
{
	if (on)
		glEnable(capability);
	else
		glDisable(capability);
}

void applyDepthTest(bool on, bool)
{
	applySwitch(GL_DEPTH_TEST, on);
}

void applyCulling(bool on, bool)
{
	applySwitch(GL_CULL_FACE, on);
}

void applyLighting(bool on, bool)
{
	applySwitch(GL_LIGHTING, on);
}

void applyPolygonMode(bool filled, bool)
{
	glPolygonMode(GL_FRONT_AND_BACK, filled ? GL_FILL : GL_LINE);
}

// OpenGL takes four components for light and fog colours; the tables hold
// three, and the fourth has no effect on what is drawn.
void colourOf(const float* triple, GLfloat colour[4])
{
	colour[0] = triple[0];
	colour[1] = triple[1];
	colour[2] = triple[2];
	colour[3] = 1.0;
}

void applyClearColour()
{
	glClearColor(bgColor[0], bgColor[1], bgColor[2], 1.0);
}

constexpr float fogStartOnChange = 1.0;
constexpr float fogStartInFrame = 10.0;

// Fog starts nearer in the pass that notices the change than in the frames'
// own state; both end at the depth of the scene.
void applyFog(bool on, bool inFrame)
{
	if (on) {
		const float start = inFrame ? fogStartInFrame : fogStartOnChange;
		GLfloat colour[4];
		colourOf(foggy, colour);
		glFogf(GL_FOG_START, start);
		glFogf(GL_FOG_DENSITY, 0.2);
		glFogf(GL_FOG_END, depthOfView);
		glFogfv(GL_FOG_COLOR, colour);
		glEnable(GL_FOG);
		bgColor = foggy;
	} else {
		glDisable(GL_FOG);
		bgColor = black;
	}
	applyClearColour();
}

// Builds on the current (projection) matrix. The orthographic box spans at
// least -1 to 1 both ways and widens the longer side of the view.
void loadProjection(bool perspective, float ratio)
{
	const float s = displayScale;
	if (perspective)
		gluPerspective(60.0, 1.0 / ratio, 0.15, 120.0);
	else if (ratio < 1.0)
		glOrtho(-s / ratio, s / ratio, -s, s, -1.0, 4 * depthOfView);
	else
		glOrtho(-s, s, -s * ratio, s * ratio, -1.0, 4 * depthOfView);
}

// Switches light on with the colours of row colour of lights.
void enableLight(GLenum light, int colour)
{
	GLfloat ambient[4], diffuse[4], specular[4];
	colourOf(lights[colour][0], ambient);
	colourOf(lights[colour][1], diffuse);
	colourOf(lights[colour][2], specular);
	glEnable(light);
	glLightfv(light, GL_SPECULAR, specular);
	glLightfv(light, GL_DIFFUSE, diffuse);
	glLightfv(light, GL_AMBIENT, ambient);
}

void setUpLights()
{
	const GLfloat upperCenter[4] = {0, 3, 3, 0};
	const GLfloat lowerLeft[4] = {-3, -3, 3, 0};
	const GLfloat right[4] = {3, 0, 0, 0};
	glLightfv(GL_LIGHT0, GL_POSITION, upperCenter);
	glLightfv(GL_LIGHT1, GL_POSITION, lowerLeft);
	glLightfv(GL_LIGHT2, GL_POSITION, right);
	const GLfloat viewerAtInfinity = 0.0;
	glLightModelfv(GL_LIGHT_MODEL_LOCAL_VIEWER, &viewerAtInfinity);
	for (const LightMenu& light : lightMenus) {
		if (light.startColour != lightOff)
			enableLight(GL_LIGHT0 + light.number - 1, light.startColour);
	}
}

// The item that sent the command, or null for a message from elsewhere.
BMenuItem* sourceOf(BMessage* message)
{
	void* source = nullptr;
	if (message->FindPointer("source", &source) != B_OK)
		return nullptr;
	return static_cast<BMenuItem*>(source);
}

// The render thread: one pass after another while something changes, asleep
// on redrawSem while nothing does. It ends when it cannot take shutdownSem
// between passes, which is how DetachedFromWindow stops it.
status_t kessikThread(void* data)
{
	ObjectView* view = static_cast<ObjectView*>(data);
	bool noPause = false;
	while (acquire_sem_etc(view->shutdownSem, 1, B_RELATIVE_TIMEOUT, 0) == B_OK) {
		// Before the pass reads any request: see Event.cpp.
		announceWait(view->redrawSem);
		if (view->SpinIt()) {
			view->DrawFrame(noPause);
			release_sem(view->shutdownSem);
			noPause = true;
			continue;
		}
		release_sem(view->shutdownSem);
		noPause = false;
		waitEvent(view->redrawSem);
	}
	withdrawWait(view->redrawSem);
	return 0;
}

// A software renderer (Mesa's llvmpipe) bins a frame's triangles in 64 KB
// blocks of the drawing thread's heap, up to two batches of 36 MB at a time,
// and frees a batch's blocks once it is drawn. glibc gives the free top of a
// heap back to the kernel as soon as more than its trim threshold lies there
// (128 KB unless it has grown it), so the next batch faults every page in
// again: an eighth of the render thread's time at 200 copies. Keeping that
// much free keeps no more resident than the frame's peak already was. Set
// once, it also fixes the size from which glibc maps a block of its own
// (128 KB) instead of letting it grow.
void keepFreedHeapForTheRenderer()
{
	constexpr int heapKeptFree = 64 << 20;
	mallopt(M_TRIM_THRESHOLD, heapKeptFree);
}

} // namespace

ObjectView::ObjectView(BRect frame, const char* name, uint32 resizingMode, uint32 options)
    : BGLView(frame, name, resizingMode, 0, options), redrawSem(-1), shutdownSem(-1),
      renderThread(-1), objectList(20), stopping(false), redrawPending(false),
      viewRatioApplied(1.0), viewRatio(1.0), dragLastX(0), dragLastY(0), dragDeltaX(0),
      dragDeltaY(0), dragging(false), dragObject(nullptr), dragButtons(0), fpsSampleCount(0),
      fpsOldestSample(0), fpsSamples(), lastFrameTime(0), objectDistance(depthOfView * 0.125),
      objectDistanceApplied(depthOfView * 0.125)
{
	// Each applied twin starts as its flag: the render thread's first pass
	// changes nothing, and AttachedToWindow gives OpenGL the same state.
	for (const OptionCommand& option : Options()) {
		this->*option.requested = option.initially;
		if (option.applied != nullptr)
			this->*option.applied = option.initially;
	}
	shutdownSem = create_sem(1, "quitting sem");
	redrawSem = create_sem(0, "draw event");
	keepFreedHeapForTheRenderer();

	// A failed lookup leaves the folder empty; the path stays terminated and
	// the model's own error line names it.
	char etcDirectory[1024] = "";
	find_directory(B_SYSTEM_ETC_DIRECTORY, -1, true, etcDirectory, sizeof etcDirectory);
	std::snprintf(quentlePath, sizeof quentlePath, "%s/%s", etcDirectory, "quentle.data");

	objectListLock.Lock();
	objectList.AddItem(new TriangleObject(this, quentlePath));
	objectListLock.Unlock();
}

ObjectView::~ObjectView()
{
	delete_sem(shutdownSem);
	delete_sem(redrawSem);
	LockGL();
	objectListLock.Lock();
	for (int32 i = 0; i < objectList.CountItems(); i++)
		delete static_cast<GLObject*>(objectList.ItemAt(i));
	objectList.MakeEmpty();
	objectListLock.Unlock();
	UnlockGL();
}

void ObjectView::AttachedToWindow()
{
	BGLView::AttachedToWindow();
	Window()->SetPulseRate(100000);
	const float s = displayScale;
	const float d = depthOfView;

	LockGL();
	glEnable(GL_DITHER);
	glEnable(GL_CULL_FACE);
	glCullFace(GL_BACK);
	glDepthFunc(GL_LESS);
	glShadeModel(GL_SMOOTH);
	setUpLights();
	glFrontFace(GL_CW);
	glEnable(GL_LIGHTING);
	glEnable(GL_AUTO_NORMAL);
	glEnable(GL_NORMALIZE);
	glMaterialf(GL_FRONT, GL_SHININESS, 76.8);
	applyClearColour();
	glColor3f(1, 1, 1);
	const BRect pixels = DeviceBounds();
	glViewport(0, 0, GLsizei(std::ceil(pixels.Width()) + 1),
	           GLsizei(std::ceil(pixels.Height()) + 1));
	// Until the first resize or projection change: no aspect, and a depth
	// range either side of the eye.
	glMatrixMode(GL_PROJECTION);
	glLoadIdentity();
	glOrtho(-s, s, -s, s, -s * d, s * d);
	glMatrixMode(GL_MODELVIEW);
	glLoadIdentity();
	UnlockGL();

	renderThread = spawn_thread(kessikThread, "Kessik", B_NORMAL_PRIORITY, this);
	resume_thread(renderThread);

	redrawPending = true;
	setEvent(redrawSem);
	alertUnreadableModel(static_cast<GLObject*>(objectList.ItemAt(0)));
}

void ObjectView::DetachedFromWindow()
{
	BGLView::DetachedFromWindow();
	stopRenderThread();
}

// Whatever a pass in progress may need of the window, the caller lets go of
// every hold it has on the window's lock while it waits for the pass to end,
// and takes as many back afterwards.
void ObjectView::stopRenderThread()
{
	BWindow* window = Window();
	int32 unlocks = 0;
	while (window != nullptr && window->IsLocked()) {
		window->Unlock();
		unlocks++;
	}
	stopping = true;
	acquire_sem(shutdownSem);
	// A thread that waits wakes; one that has not reached its wait yet passes
	// it at once. Either way its next try for shutdownSem fails and it ends.
	release_sem(redrawSem);
	status_t exitValue = 0;
	wait_for_thread(renderThread, &exitValue);
	renderThread = -1;
	stopping = false;
	release_sem(shutdownSem);
	for (int32 i = 0; i < unlocks; i++)
		window->Lock();
}

void ObjectView::Pulse()
{
	BWindow* window = Window();
	BView* parent = Parent();
	if (window == nullptr || parent == nullptr)
		return;
	window->Lock();
	BRect parentBounds = parent->Bounds();
	parentBounds.OffsetTo(0, 0);
	BRect ownBounds = Bounds();
	ownBounds.OffsetTo(0, 0);
	if (parentBounds != ownBounds)
		ResizeTo(parentBounds.Width(), parentBounds.Height());
	window->Unlock();
}

bool ObjectView::SpinIt()
{
	THREAD_RULE(renderThread < 0 || find_thread(nullptr) == renderThread,
	            "a render pass runs on the view's render thread");
	bool changed = false;
	for (const OptionCommand& option : Options()) {
		if (option.apply == nullptr)
			continue;
		const bool requested = this->*option.requested;
		if (requested == this->*option.applied)
			continue;
		LockGL();
		option.apply(requested, false);
		UnlockGL();
		this->*option.applied = requested;
		changed = true;
	}

	bool result = changed;
	if (!changed)
		result = RepositionView();
	if (redrawPending.exchange(false))
		result = true;

	objectListLock.Lock();
	for (int32 i = 0; i < objectList.CountItems(); i++) {
		if (static_cast<GLObject*>(objectList.ItemAt(i))->SpinIt())
			result = true;
	}
	objectListLock.Unlock();
	return result;
}

bool ObjectView::RepositionView()
{
	const bool perspectiveRequested = perspective;
	const float ratio = viewRatio;
	if (perspectiveRequested == perspectiveApplied && objectDistance == objectDistanceApplied &&
	    ratio == viewRatioApplied)
		return false;

	LockGL();
	glMatrixMode(GL_PROJECTION);
	glLoadIdentity();
	loadProjection(perspectiveRequested, ratio);
	glMatrixMode(GL_MODELVIEW);
	objectDistanceApplied = objectDistance;
	perspectiveApplied = perspectiveRequested;
	viewRatioApplied = ratio;
	UnlockGL();
	return true;
}

void ObjectView::FrameResized(float newWidth, float newHeight)
{
	THREAD_RULE(windowSide(this), kWindowSide);
	LockGL();
	BGLView::FrameResized(newWidth, newHeight);
	const BRect bounds = Bounds();
	const float width = bounds.Width();
	const float height = bounds.Height();
	const float ratio = height / width;
	viewRatio = ratio;
	const BRect pixels = DeviceBounds();
	glViewport(0, 0, GLsizei(pixels.Width()) + 1, GLsizei(pixels.Height()) + 1);
	glClear(GL_COLOR_BUFFER_BIT);
	glMatrixMode(GL_PROJECTION);
	glLoadIdentity();
	loadProjection(perspective, ratio);
	viewRatioApplied = ratio;
	glMatrixMode(GL_MODELVIEW);
	UnlockGL();

	redrawPending = true;
	setEvent(redrawSem);
}

std::span<const OptionCommand> ObjectView::Options()
{
	// Perspective is applied by RepositionView, as one input of the
	// projection; the counter is drawn or not by DrawFrame.
	static constexpr OptionCommand options[] = {
	    {"Perspective", kTogglePerspective, false, &ObjectView::perspective,
	     &ObjectView::perspectiveApplied, nullptr},
	    {"FPS Display", kToggleFps, true, &ObjectView::showFps, nullptr, nullptr},
	    {"Filled polygons", kToggleFilled, true, &ObjectView::filled, &ObjectView::filledApplied,
	     applyPolygonMode},
	    {"Lighting", kToggleLighting, true, &ObjectView::lighting, &ObjectView::lightingApplied,
	     applyLighting},
	    {"Backface culling", kToggleCulling, true, &ObjectView::culling,
	     &ObjectView::cullingApplied, applyCulling},
	    {"Z-buffered", kToggleZBuffer, true, &ObjectView::zBuffer, &ObjectView::zBufferApplied,
	     applyDepthTest},
	    {"Gouraud shading", kToggleGouraud, true, &ObjectView::gouraud, &ObjectView::gouraudApplied,
	     applyShading},
	    {"Fog", kToggleFog, false, &ObjectView::fog, &ObjectView::fogApplied, applyFog},
	};
	return options;
}

void ObjectView::EnforceState()
{
	THREAD_RULE(ThreadRules::HoldsGL(), "EnforceState's caller holds the GL lock");
	for (const OptionCommand& option : Options()) {
		if (option.apply != nullptr)
			option.apply(this->*option.requested, true);
	}
}

void ObjectView::DrawFrame(bool noPause)
{
	LockGL();
	glClear(zBuffer ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);

	objectListLock.Lock();
	bool whole = drawObjects(true);
	if (whole) {
		EnforceState();
		whole = drawObjects(false);
	}
	objectListLock.Unlock();
	if (!whole) {
		UnlockGL();
		return;
	}

	// A translucent object leaves blending on and depth writes off.
	glDisable(GL_BLEND);
	glDepthMask(GL_TRUE);

	float average = 0;
	if (sampleFrameRate(noPause, &average) && showFps)
		drawFrameRate(average);

	SwapBuffers();
	UnlockGL();
}

// Solid objects first, so that the translucent ones blend over them. False
// when the render thread is being stopped: the rest is left undrawn, since a
// frame of thousands of copies can take seconds. The caller holds
// objectListLock.
//
// A software renderer (Mesa's llvmpipe) keeps what it is sent in batches of
// up to 36 MB, two at a time, and draws a batch once it is full or flushed;
// a frame of many copies kept both full, and quitting waited until they were
// drawn (most of a second at 10,000 copies on two cores). Flushed every few
// copies, the batches stay small: quitting waits for little, less memory is
// kept, and the renderer's threads start drawing sooner.
bool ObjectView::drawObjects(bool solid)
{
	constexpr int32 copiesBetweenFlushes = 16;
	int32 drawn = 0;
	for (int32 i = 0; i < objectList.CountItems(); i++) {
		if (stopping)
			return false;
		GLObject* object = static_cast<GLObject*>(objectList.ItemAt(i));
		if ((object->solidity == 0) != solid)
			continue;
		object->Draw(false, nullptr);
		if (++drawn % copiesBetweenFlushes == 0)
			glFlush();
	}
	return true;
}

// Adds this frame to the ring; true, with the average, once the ring holds
// six samples or more. A frame after a wait starts a new run and an empty ring.
bool ObjectView::sampleFrameRate(bool noPause, float* average)
{
	if (!noPause) {
		fpsSampleCount = 0;
		fpsOldestSample = 0;
		lastFrameTime = FrameTime();
		return false;
	}
	const bigtime_t now = FrameTime();
	const double elapsed = double(now - lastFrameTime);
	const float sample = float(1.0 / (elapsed / 1000000.0));
	lastFrameTime = now;

	if (fpsSampleCount > 9) {
		fpsSamples[fpsOldestSample] = sample;
		fpsOldestSample = (fpsOldestSample + 1) % 10;
	} else {
		fpsSamples[(fpsOldestSample + fpsSampleCount) % 10] = sample;
		fpsSampleCount++;
	}
	if (fpsSampleCount <= 5)
		return false;

	float sum = 0;
	for (int32 i = 0; i < fpsSampleCount; i++)
		sum += fpsSamples[(fpsOldestSample + i) % 10];
	*average = sum / fpsSampleCount;
	return true;
}

// The counter near the lower-left corner, in yellow, on an identity projection
// so that it keeps its place whatever the view's projection is. Its strokes
// are a logical pixel wide: on a scaled screen as many device pixels as the
// scale. Unscaled, the widths are left alone, which spares the driver a
// change of line state every frame.
void ObjectView::drawFrameRate(float average)
{
	const float scale = DeviceScale();
	const bool widened = scale != 1;
	glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | (widened ? GL_LINE_BIT | GL_POINT_BIT : 0));
	if (widened) {
		glLineWidth(scale);
		glPointSize(scale);
	}
	glPushMatrix();
	glLoadIdentity();
	glTranslatef(-0.9, -0.9, 0);
	glScalef(0.1, 0.1, 0.1);
	glDisable(GL_LIGHTING);
	glDisable(GL_DEPTH_TEST);
	glDisable(GL_BLEND);
	glColor3f(1, 1, 0);
	glMatrixMode(GL_PROJECTION);
	glPushMatrix();
	glLoadIdentity();
	glMatrixMode(GL_MODELVIEW);
	FPS::drawCounter(average);
	glMatrixMode(GL_PROJECTION);
	glPopMatrix();
	glMatrixMode(GL_MODELVIEW);
	glPopMatrix();
	glPopAttrib();
}

bigtime_t ObjectView::FrameTime()
{
	return system_time();
}

void ObjectView::MessageReceived(BMessage* message)
{
	THREAD_RULE(windowSide(this), kWindowSide);
	switch (message->what) {
	case kAddModel:
		addModels(message->FindInt32("count"));
		break;
	case kSetLight:
		setLight(message);
		break;
	default:
		for (const OptionCommand& option : Options()) {
			if (option.command == message->what)
				toggleOption(option, message);
		}
	}
	BGLView::MessageReceived(message);
}

// The copies are made before objectListLock is taken, and go into the list
// under one hold of it: the window thread waits for the frame in progress
// at most, and that frame never sees half of them. Copies of an unchanged
// model share it, so only the first of them may read the file. A count
// below one (or none) adds one copy; a count above kMostCopiesAtOnce adds
// that most.
void ObjectView::addModels(int32 count)
{
	count = std::clamp<int32>(count, 1, kMostCopiesAtOnce);
	std::vector<GLObject*> copies;
	copies.reserve(size_t(count));
	do
		copies.push_back(new TriangleObject(this, quentlePath));
	while (int32(copies.size()) < count);
	objectListLock.Lock();
	for (GLObject* copy : copies)
		objectList.AddItem(copy);
	objectListLock.Unlock();
	setEvent(redrawSem);
}

// The render pass sees the flag differ from its applied twin and draws for
// that reason, or draws for the frame asked for. The mark shows the flag,
// whatever it showed before, and a message from elsewhere, without a menu
// item, wakes the render thread too.
void ObjectView::toggleOption(const OptionCommand& option, BMessage* message)
{
	if (option.applied == nullptr)
		redrawPending = true;
	Relaxed<bool>& flag = this->*option.requested;
	const bool on = !flag;
	flag = on;
	if (BMenuItem* item = sourceOf(message))
		item->SetMarked(on);
	setEvent(redrawSem);
}

// Light colours go to OpenGL here rather than through the render pass; a
// light number or colour no menu sends changes nothing at all.
void ObjectView::setLight(BMessage* message)
{
	const int32 number = message->FindInt32("num");
	const int32 colour = message->FindInt32("color");
	if (number < 1 || number > 3 || colour < 0 || colour > 5)
		return;

	if (BMenuItem* item = sourceOf(message)) {
		item->SetMarked(true);
		if (BMenu* menu = item->Menu()) {
			const int32 chosen = menu->IndexOf(item);
			for (int32 i = 0; i < menu->CountItems(); i++) {
				if (i != chosen)
					menu->ItemAt(i)->SetMarked(false);
			}
		}
	}

	const GLenum light = GL_LIGHT0 + number - 1;
	LockGL();
	if (colour != 0)
		enableLight(light, colour);
	else
		glDisable(light);
	UnlockGL();

	redrawPending = true;
	setEvent(redrawSem);
}

int32 ObjectView::ObjectAtPoint(const BPoint& where)
{
	THREAD_RULE(windowSide(this), kWindowSide);
	return ObjectPicker(*this).codeAt(where);
}

void ObjectView::MouseDown(BPoint where)
{
	THREAD_RULE(windowSide(this), kWindowSide);
	const uint32 buttons = clickButtons();
	GLObject* object = static_cast<GLObject*>(objectList.ItemAt(ObjectAtPoint(where)));
	if (object == nullptr)
		return;
	if (buttons == B_PRIMARY_MOUSE_BUTTON || buttons == B_SECONDARY_MOUSE_BUTTON) {
		startDrag(object, buttons, where);
		return;
	}
	ConvertToScreen(&where);
	object->MenuInvoked(where);
}

// The buttons of the mouse-down message being handled; 0 without one.
uint32 ObjectView::clickButtons()
{
	BWindow* window = Window();
	BMessage* message = window != nullptr ? window->CurrentMessage() : nullptr;
	return message != nullptr ? uint32(message->FindInt32("buttons")) : 0;
}

// Any drag stops the object at once. Until the buttons are released every
// pointer event comes here, also from outside the view, and only the latest
// position is kept, so steps never pile up behind slow frames.
void ObjectView::startDrag(GLObject* object, uint32 buttons, BPoint where)
{
	dragObject = object;
	dragButtons = buttons;
	dragging = true;
	dragLastX = where.x;
	dragLastY = where.y;
	dragDeltaX = 0;
	dragDeltaY = 0;
	object->spinX = 0;
	object->spinY = 0;
	SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS | B_NO_POINTER_HISTORY);
}

void ObjectView::MouseMoved(BPoint where, uint32, const BMessage*)
{
	THREAD_RULE(windowSide(this), kWindowSide);
	if (!dragging || dragObject == nullptr)
		return;
	const float dx = where.x - dragLastX;
	const float dy = where.y - dragLastY;
	dragLastX = where.x;
	dragLastY = where.y;
	if (dragButtons == B_PRIMARY_MOUSE_BUTTON)
		turnDragged(dx, dy);
	else if (dragButtons == B_SECONDARY_MOUSE_BUTTON)
		moveDragged(dx, dy);
}

// Horizontal movement turns about the vertical axis, vertical movement about
// the horizontal one, 0.01 radian per view unit. The changed turn makes the
// next render pass draw; the orientation is shared with that pass, hence the
// lock.
void ObjectView::turnDragged(float dx, float dy)
{
	objectListLock.Lock();
	dragObject->spinX = 0;
	dragObject->spinY = 0;
	dragObject->turnY += dx;
	dragObject->turnX += dy;
	dragObject->RotateWorldSpace(dx, dy);
	objectListLock.Unlock();
	dragDeltaX = dx;
	dragDeltaY = dy;
	setEvent(redrawSem);
}

// The whole width (or height) of the view moves the object by 2 scene units.
// Under perspective a distant object moves further per view unit, and with
// shift held the vertical movement goes into depth instead.
void ObjectView::moveDragged(float dx, float dy)
{
	const BRect bounds = Bounds();
	float stepX = 2 * dx * displayScale / bounds.Width();
	float stepY = -2 * dy * displayScale / bounds.Height();
	float stepZ = 0;
	if (perspective) {
		const float z = dragObject->z;
		stepZ = (z / displayScale) * stepY;
		const float scale = -(4 * z / zRatio);
		stepX *= scale;
		stepY *= scale;
	}
	dragObject->x += stepX;
	if (modifiers() & B_SHIFT_KEY)
		dragObject->z += stepZ;
	else
		dragObject->y += stepY;
	redrawPending = true;
	setEvent(redrawSem);
}

// The fling keeps the object turning the way of the last step, however long
// before the release it came, by half that step on every pass.
void ObjectView::MouseUp(BPoint)
{
	THREAD_RULE(windowSide(this), kWindowSide);
	if (!dragging)
		return;
	if (dragButtons == B_PRIMARY_MOUSE_BUTTON && dragObject != nullptr &&
	    (std::fabs(dragDeltaX) > 1 || std::fabs(dragDeltaY) > 1)) {
		dragObject->spinX = dragDeltaY * 0.5f;
		dragObject->spinY = dragDeltaX * 0.5f;
		setEvent(redrawSem);
	}
	endDrag();
}

void ObjectView::endDrag()
{
	dragging = false;
	dragButtons = 0;
	dragObject = nullptr;
	dragLastX = 0;
	dragLastY = 0;
	dragDeltaX = 0;
	dragDeltaY = 0;
}
