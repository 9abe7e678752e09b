// NativeView: see NativeView.h.
#include "NativeView.h"

namespace BPrivate {

NativeView::~NativeView() = default;

} // namespace BPrivate
