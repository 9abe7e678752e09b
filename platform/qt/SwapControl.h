// SwapControl: the swap interval of the GLX drawable current on the calling
// thread, asked of the driver and read back from it (GLX_EXT_swap_control).
// What the driver reports is what it took, which may not be what the
// display holds: a virtual X server swaps at once whatever it says. It does
// nothing where no GLX drawable is current (an EGL context, Wayland).
#ifndef _KIT_SWAP_CONTROL_H
#define _KIT_SWAP_CONTROL_H

#include <SupportDefs.h>

namespace BPrivate {

class SwapControl
{
public:
	// False where the driver lets no program choose.
	static bool Ask(int32 interval);
	// The interval the driver reports, or -1 where it does not say.
	static int32 Reported();
};

} // namespace BPrivate

#endif
