// View.h: a rectangle of a window that draws and takes input. Frames are the
// kit's own: a view's frame is in its parent's coordinates, its bounds in its
// own, and when a parent resizes, every child moves and resizes by its
// resizing mode. Hooks run on the window's thread with the window locked.
#ifndef _VIEW_H
#define _VIEW_H

#include <Handler.h>
#include <InterfaceDefs.h>
#include <Rect.h>

#include <vector>

class BMessage;
class BWindow;

namespace BPrivate {
class NativeView;
}

class BView : public BHandler {
public:
	BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
	virtual ~BView(); // deletes the children still attached to it

	// Adding to a view that belongs to a window attaches the child: its
	// AttachedToWindow (then that of its children) runs before AddChild returns.
	void AddChild(BView* child);
	bool RemoveChild(BView* child); // detaches it: DetachedFromWindow runs first
	BView* Parent() const;
	BWindow* Window() const;
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;

	BRect Frame() const;
	BRect Bounds() const; // left and top 0
	void MoveTo(float x, float y);
	void ResizeTo(float width, float height); // FrameResized follows
	void ResizeBy(float dw, float dh);
	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();
	uint32 ResizingMode() const;
	uint32 Flags() const;

	void ConvertToScreen(BPoint* point) const;
	BPoint ConvertToScreen(BPoint point) const;
	void ConvertFromScreen(BPoint* point) const;
	void ConvertToParent(BPoint* point) const;

	// With B_POINTER_EVENTS the view receives every pointer event until the
	// buttons are released, also outside its bounds; B_NO_POINTER_HISTORY keeps
	// only the latest pointer position queued.
	status_t SetMouseEventMask(uint32 mask, uint32 options = 0);

	virtual void AttachedToWindow();
	virtual void DetachedFromWindow();
	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void MouseUp(BPoint where);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void Pulse();
	void MessageReceived(BMessage* message) override;

protected:
	// The native object that stands for this view on the desktop, if any
	// (menu bars, GL views). The kit places it wherever the frame goes.
	BPrivate::NativeView* Native() const;
	void SetNative(BPrivate::NativeView* native);

private:
	friend class BWindow;
	friend class BPrivate::NativeView;
	BView(const BView&) = delete;
	BView& operator=(const BView&) = delete;

	void Attach(BWindow* window);
	void Detach();
	// Moves the edges by the resizing mode; collects every view whose size
	// changed, so their FrameResized runs once all frames are final.
	void ParentResized(float dw, float dh, std::vector<BView*>* resized);
	void NotifyResized(const std::vector<BView*>& resized);
	void UpdateNativeGeometry();
	BPoint WindowOffset() const; // the view's origin in window coordinates

	BRect fFrame;
	uint32 fResizingMode;
	uint32 fFlags;
	BView* fParent;
	BWindow* fWindow;
	std::vector<BView*> fChildren;
	BPrivate::NativeView* fNative;
};

#endif
