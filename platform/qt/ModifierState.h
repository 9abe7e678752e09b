// ModifierState: the modifier keys as the GUI thread last saw them. The GUI
// thread writes it on every input event; any thread reads it without waiting.
#ifndef _KIT_MODIFIER_STATE_H
#define _KIT_MODIFIER_STATE_H

#include <SupportDefs.h>

#include <atomic>

namespace BPrivate {

// The kit's modifier bits (B_SHIFT_KEY and friends).
std::atomic<uint32>& desktop_modifiers();

} // namespace BPrivate

#endif
