// Window.h: a top-level window on the desktop, and a looper: Show starts its
// thread, which dispatches every message of the window and its views (menu
// commands, mouse, resize, pulse, quit) while holding the window's lock.
// The frame is the content area in screen coordinates, inclusive.
#ifndef _WINDOW_H
#define _WINDOW_H

#include <InterfaceDefs.h>
#include <Looper.h>
#include <Rect.h>

#include <memory>
#include <mutex>
#include <string>

class BView;

namespace BPrivate {
class PulseTimer;
class WindowPeer;
} // namespace BPrivate

class BWindow : public BLooper
{
public:
	BWindow(BRect frame, const char* title, window_type type, uint32 flags,
	        uint32 workspace = B_CURRENT_WORKSPACE);
	virtual ~BWindow(); // detaches and deletes every view

	// The first Show starts the window's thread and puts it on screen.
	virtual void Show();
	virtual void Hide();
	bool IsHidden() const;
	// Closes the window: hides it, stops its thread and deletes it.
	void Quit() override;
	// The answer to B_QUIT_REQUESTED, which the close box sends. Default: true.
	bool QuitRequested() override;

	void AddChild(BView* child);
	bool RemoveChild(BView* child);
	BView* ChildAt(int32 index) const;
	int32 CountChildren() const;
	BView* FindView(const char* name) const;

	BRect Frame() const;
	BRect Bounds() const;
	void MoveTo(float x, float y);
	void ResizeTo(float width, float height);
	// In the kit's width and height units (right - left, bottom - top).
	void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight);
	void GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight, float* maxHeight) const;
	const char* Title() const;
	void SetTitle(const char* title);
	void Activate(bool active = true);

	// Every view's Pulse runs this often on the window's thread; 0 stops it.
	void SetPulseRate(bigtime_t rate);
	bigtime_t PulseRate() const;

	void DispatchMessage(BMessage* message, BHandler* handler) override;
	void MessageReceived(BMessage* message) override;
	virtual void FrameResized(float newWidth, float newHeight);

	BPrivate::WindowPeer* Peer() const; // kit-private

private:
	friend class BApplication;
	friend class BDirectWindow;
	friend class BView;
	friend class BPrivate::WindowPeer;

	// Starts the window's thread once, whoever asks first: Show, or the
	// application that needs a window never shown to answer a quit request.
	void StartLooper();

	// From the desktop (the GUI thread): never blocks. With latestOnly the
	// message replaces an older one of the same code still queued.
	void PostFromDesktop(const BMessage& message, bool latestOnly);
	void ApplyFrame(BRect frame);
	void ResizeViews(float width, float height);
	void DispatchMouse(BMessage* message, BHandler* handler);
	BView* MouseTarget(BPoint where) const;
	void ShowViewAgain(BMessage* message);
	void RescaleView(BMessage* message);
	void InvokeMenuItem(BMessage* message);
	void PulseViews(BView* view);
	bool HoldsView(const BView* view) const;
	void ReleaseMouse(BView* view);
	void StopDirectAccess();

	std::once_flag fLooperStarted;
	// Everything below is guarded by the window's lock.
	BView* fTopView;
	BPrivate::WindowPeer* fPeer;
	bigtime_t fPulseRate;
	std::unique_ptr<BPrivate::PulseTimer> fPulse;
	BRect fFrame;
	std::string fTitle;
	float fMinWidth, fMaxWidth, fMinHeight, fMaxHeight;
	int32 fShowLevel;      // shown while above 0
	BView* fMouseView;     // holds the pointer (SetMouseEventMask) until release
	BView* fLastMouseView; // where the pointer was last reported, for the transit
	bool fLastMouseInside;
	// Full screen, as asked or as the desktop last said.
	bool fFullScreen;
};

#endif
