// NativeView: see NativeView.h.
#include "NativeView.h"

#include <View.h>

namespace BPrivate {

// The two hooks do nothing by default; TreeHiding calls WindowHiding on a view's native object
// before its children's.
NativeView::~NativeView() = default;

void NativeView::Detaching()
{
}

void NativeView::WindowHiding()
{
}

void NativeView::TreeHiding(BView* view)
{
	if (view->fNative != nullptr)
		view->fNative->WindowHiding();
	for (BView* child : view->fChildren)
		TreeHiding(child);
}

} // namespace BPrivate
