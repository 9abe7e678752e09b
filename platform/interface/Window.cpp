// BWindow: a looper with a view tree and a widget on the desktop. Everything
// the desktop reports arrives here as a message for the window itself, and is
// turned into view hooks on the window's thread with the window locked. It
// never calls into the GUI thread but through its peer, and never waits for
// it but to make or destroy the widget.
#include <Window.h>

#include "MessageQueue.h"
#include "NativeView.h"
#include "PulseTimer.h"
#include "WindowPeer.h"

#include <Application.h>
#include <DirectWindow.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>
#include <View.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using BPrivate::WindowPeer;

namespace {

// Windows have no size limit but the desktop's own.
constexpr float kNoLimit = 32767;

bool MenuHolds(const BMenu* menu, const BMenuItem* item)
{
	for (int32 i = 0; i < menu->CountItems(); i++) {
		BMenuItem* candidate = menu->ItemAt(i);
		if (candidate == item)
			return true;
		if (candidate->Submenu() != nullptr && MenuHolds(candidate->Submenu(), item))
			return true;
	}
	return false;
}

bool TreeHoldsItem(const BView* view, const BMenuItem* item)
{
	if (const BMenu* menu = dynamic_cast<const BMenu*>(view); menu && MenuHolds(menu, item))
		return true;
	for (int32 i = 0; i < view->CountChildren(); i++) {
		if (TreeHoldsItem(view->ChildAt(i), item))
			return true;
	}
	return false;
}

bool TreeHoldsView(const BView* root, const BView* view)
{
	if (root == view)
		return true;
	for (int32 i = 0; i < root->CountChildren(); i++) {
		if (TreeHoldsView(root->ChildAt(i), view))
			return true;
	}
	return false;
}

BView* FindNamed(BView* view, const char* name)
{
	if (std::strcmp(view->Name(), name) == 0)
		return view;
	for (int32 i = 0; i < view->CountChildren(); i++) {
		if (BView* found = FindNamed(view->ChildAt(i), name))
			return found;
	}
	return nullptr;
}

// The topmost view under a point given in the parent's coordinates of view.
BView* ViewAt(BView* view, BPoint where)
{
	if (!view->Frame().Contains(where))
		return nullptr;
	BPoint inside = where - view->Frame().LeftTop();
	for (int32 i = view->CountChildren() - 1; i >= 0; i--) {
		if (BView* found = ViewAt(view->ChildAt(i), inside))
			return found;
	}
	return view;
}

} // namespace

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32, uint32)
    : BLooper(title), fTopView(nullptr), fPeer(nullptr), fPulseRate(0), fFrame(frame),
      fTitle(title != nullptr ? title : ""), fMinWidth(0), fMaxWidth(kNoLimit), fMinHeight(0),
      fMaxHeight(kNoLimit), fShowLevel(0), fMouseView(nullptr), fLastMouseView(nullptr),
      fLastMouseInside(false), fFullScreen(false)
{
	fPeer = new WindowPeer(this, frame, title, type);
	fTopView = new BView(Bounds(), "top view", B_FOLLOW_ALL, 0);
	fTopView->Attach(this);
	if (be_app != nullptr)
		be_app->AddWindow(this);
}

// The views are detached first, with every hook running on a whole window;
// the widget goes last, and only then does the application hear that the
// window is gone, so it never ends its event loop while a widget remains.
BWindow::~BWindow()
{
	fPeer->Disconnect();
	fPulse.reset();
	fTopView->Detach();
	delete fTopView;
	fTopView = nullptr;
	delete fPeer;
	fPeer = nullptr;
	if (be_app != nullptr)
		be_app->RemoveWindow(this);
}

void BWindow::Show()
{
	if (++fShowLevel == 1)
		fPeer->Show();
	StartLooper();
}

void BWindow::StartLooper()
{
	std::call_once(fLooperStarted, [this] { Run(); });
}

void BWindow::Hide()
{
	if (--fShowLevel == 0) {
		BPrivate::NativeView::TreeHiding(fTopView);
		fPeer->Hide();
	}
}

bool BWindow::IsHidden() const
{
	return fShowLevel <= 0;
}

// The window leaves the screen first: what the hooks do about the direct
// access it loses (a view may wait for its render thread there) never keeps
// it in sight.
void BWindow::Quit()
{
	if (!IsLocked() && !Lock())
		return; // gone already, or going
	if (fShowLevel > 0) {
		BPrivate::NativeView::TreeHiding(fTopView);
		fPeer->Hide();
	}
	fShowLevel = 0;
	StopDirectAccess();
	BLooper::Quit();
}

bool BWindow::QuitRequested()
{
	return true;
}

void BWindow::AddChild(BView* child)
{
	fTopView->AddChild(child);
}

bool BWindow::RemoveChild(BView* child)
{
	return fTopView->RemoveChild(child);
}

BView* BWindow::ChildAt(int32 index) const
{
	return fTopView->ChildAt(index);
}

int32 BWindow::CountChildren() const
{
	return fTopView->CountChildren();
}

BView* BWindow::FindView(const char* name) const
{
	return name != nullptr ? FindNamed(fTopView, name) : nullptr;
}

BRect BWindow::Frame() const
{
	return fFrame;
}

BRect BWindow::Bounds() const
{
	return fFrame.OffsetToCopy(0, 0);
}

void BWindow::MoveTo(float x, float y)
{
	fFrame.OffsetTo(x, y);
	fPeer->SetFrame(fFrame);
}

void BWindow::ResizeTo(float width, float height)
{
	width = std::clamp(width, fMinWidth, std::max(fMinWidth, fMaxWidth));
	height = std::clamp(height, fMinHeight, std::max(fMinHeight, fMaxHeight));
	if (width == fFrame.Width() && height == fFrame.Height())
		return;
	fFrame.right = fFrame.left + width;
	fFrame.bottom = fFrame.top + height;
	fPeer->SetFrame(fFrame);
	ResizeViews(width, height);
}

void BWindow::SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight)
{
	fMinWidth = minWidth;
	fMaxWidth = maxWidth;
	fMinHeight = minHeight;
	fMaxHeight = maxHeight;
	auto pixels = [](float units) { return static_cast<int32>(std::ceil(units)) + 1; };
	fPeer->SetSizeLimits(pixels(minWidth), pixels(maxWidth), pixels(minHeight), pixels(maxHeight));
	ResizeTo(fFrame.Width(), fFrame.Height());
}

void BWindow::GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight,
                            float* maxHeight) const
{
	if (minWidth != nullptr)
		*minWidth = fMinWidth;
	if (maxWidth != nullptr)
		*maxWidth = fMaxWidth;
	if (minHeight != nullptr)
		*minHeight = fMinHeight;
	if (maxHeight != nullptr)
		*maxHeight = fMaxHeight;
}

const char* BWindow::Title() const
{
	return fTitle.c_str();
}

void BWindow::SetTitle(const char* title)
{
	fTitle = title != nullptr ? title : "";
	fPeer->SetTitle(fTitle.c_str());
}

void BWindow::Activate(bool active)
{
	fPeer->Activate(active);
}

void BWindow::SetPulseRate(bigtime_t rate)
{
	fPulseRate = rate > 0 ? rate : 0;
	if (fPulse == nullptr && fPulseRate > 0) {
		// A pulse still waiting in the queue is enough: a slow window gets
		// one, not a backlog.
		fPulse = std::make_unique<BPrivate::PulseTimer>(
		    [this] { Queue()->PushReplacingOlder(std::make_unique<BMessage>(B_PULSE), this); });
	}
	if (fPulse != nullptr)
		fPulse->SetRate(fPulseRate);
}

bigtime_t BWindow::PulseRate() const
{
	return fPulseRate;
}

void BWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (message == nullptr)
		return;
	if (handler == nullptr)
		handler = this;
	switch (message->what) {
	case B_MOUSE_DOWN:
	case B_MOUSE_MOVED:
	case B_MOUSE_UP:
		DispatchMouse(message, handler);
		return;
	}
	if (handler != this) {
		BLooper::DispatchMessage(message, handler);
		return;
	}
	switch (message->what) {
	case B_PULSE:
		PulseViews(fTopView);
		break;
	case B_WINDOW_RESIZED:
		ApplyFrame(BRect(fFrame.LeftTop(),
		                 fFrame.LeftTop() +
		                     BPoint(message->FindFloat("width"), message->FindFloat("height"))));
		break;
	// A move says nothing of the size: the size it would carry may be one
	// the window has just left (full screen), which must not be sent back.
	case BPrivate::kMsgWindowMoved:
		fFrame.OffsetTo(message->FindPoint("where").x, message->FindPoint("where").y);
		break;
	case BPrivate::kMsgViewExposed:
		ShowViewAgain(message);
		break;
	case BPrivate::kMsgViewRescaled:
		RescaleView(message);
		break;
	case BPrivate::kMsgMenuInvoked:
		InvokeMenuItem(message);
		break;
	// A direct window's own; a plain one has no direct mode nor full screen.
	case BPrivate::kMsgDirectConnected:
	case BPrivate::kMsgFullScreenKey:
		break;
	case BPrivate::kMsgFullScreenChanged:
		fFullScreen = message->FindBool("full screen");
		break;
	case B_QUIT_REQUESTED: {
		bool agreed = QuitRequested();
		if (agreed)
			Quit();
		if (message->FindBool(BPrivate::kQuittingApplication) && be_app != nullptr)
			be_app->AnswerQuitRequest(this, agreed);
		break;
	}
	default:
		BLooper::DispatchMessage(message, handler);
	}
}

void BWindow::MessageReceived(BMessage* message)
{
	BLooper::MessageReceived(message);
}

void BWindow::FrameResized(float, float)
{
}

BPrivate::WindowPeer* BWindow::Peer() const
{
	return fPeer;
}

void BWindow::PostFromDesktop(const BMessage& message, bool latestOnly)
{
	auto copy = std::make_unique<BMessage>(message);
	if (latestOnly)
		Queue()->PushReplacingOlder(std::move(copy), this);
	else
		Queue()->Push(std::move(copy), this);
}

// The desktop moved or resized the window: it is there already (or, beyond
// the size limits, on its way back within them), so only the views follow.
void BWindow::ApplyFrame(BRect frame)
{
	bool resized = frame.Width() != fFrame.Width() || frame.Height() != fFrame.Height();
	fFrame = frame;
	if (resized)
		ResizeViews(frame.Width(), frame.Height());
}

void BWindow::ResizeViews(float width, float height)
{
	fTopView->ResizeTo(width, height);
	FrameResized(width, height);
}

// Pointer messages for the window itself carry window coordinates: they go to
// the view that holds the pointer, or else the view under it, in its own
// coordinates. Resolving here, not on the GUI thread, keeps the view tree to
// the window's thread.
void BWindow::DispatchMouse(BMessage* message, BHandler* handler)
{
	BPoint where = message->FindPoint("where");
	BView* view = dynamic_cast<BView*>(handler);
	if (handler == this) {
		view = MouseTarget(where);
		if (view == nullptr)
			return;
		where = where - view->WindowOffset();
		message->ReplacePoint("where", where);
	} else if (view == nullptr) {
		BLooper::DispatchMessage(message, handler);
		return;
	}
	switch (message->what) {
	case B_MOUSE_DOWN:
		view->MouseDown(where);
		break;
	case B_MOUSE_MOVED: {
		bool inside = view->Bounds().Contains(where);
		uint32 transit = inside ? B_ENTERED_VIEW : B_OUTSIDE_VIEW;
		if (view == fLastMouseView && inside == fLastMouseInside)
			transit = inside ? B_INSIDE_VIEW : B_OUTSIDE_VIEW;
		else if (view == fLastMouseView)
			transit = inside ? B_ENTERED_VIEW : B_EXITED_VIEW;
		fLastMouseView = view;
		fLastMouseInside = inside;
		view->MouseMoved(where, transit, nullptr);
		break;
	}
	case B_MOUSE_UP:
		view->MouseUp(where);
		if (message->FindInt32("buttons") == 0 && fMouseView != nullptr)
			ReleaseMouse(fMouseView);
		break;
	}
}

BView* BWindow::MouseTarget(BPoint where) const
{
	if (fMouseView != nullptr)
		return fMouseView;
	return ViewAt(fTopView, where);
}

void BWindow::ShowViewAgain(BMessage* message)
{
	void* view = nullptr;
	if (message->FindPointer("be:view", &view) != B_OK || !HoldsView(static_cast<BView*>(view)))
		return;
	static_cast<BView*>(view)->Draw(static_cast<BView*>(view)->Bounds());
}

// A view drawn in device pixels takes a new scale as it takes a resize.
void BWindow::RescaleView(BMessage* message)
{
	void* found = nullptr;
	if (message->FindPointer("be:view", &found) != B_OK || !HoldsView(static_cast<BView*>(found)))
		return;
	BView* view = static_cast<BView*>(found);
	view->FrameResized(view->Bounds().Width(), view->Bounds().Height());
}

// The item is looked up among this window's menus, so one deleted since the
// desktop reported the choice is never touched.
void BWindow::InvokeMenuItem(BMessage* message)
{
	void* item = nullptr;
	if (message->FindPointer("be:item", &item) != B_OK ||
	    !TreeHoldsItem(fTopView, static_cast<BMenuItem*>(item)))
		return;
	static_cast<BMenuItem*>(item)->Invoke();
}

void BWindow::PulseViews(BView* view)
{
	view->Pulse();
	for (int32 i = 0; i < view->CountChildren(); i++)
		PulseViews(view->ChildAt(i));
}

bool BWindow::HoldsView(const BView* view) const
{
	return view != nullptr && TreeHoldsView(fTopView, view);
}

void BWindow::ReleaseMouse(BView* view)
{
	if (fLastMouseView == view)
		fLastMouseView = nullptr;
	if (fMouseView != view)
		return;
	fMouseView = nullptr;
	fPeer->SetLatestMoveOnly(false);
}

// Runs the direct window's hook with the stop state, as the desktop would
// when the window goes; a plain window ignores it.
void BWindow::StopDirectAccess()
{
	BMessage stop(BPrivate::kMsgDirectConnected);
	stop.AddInt32("state", B_DIRECT_STOP);
	DispatchMessage(&stop, this);
}
