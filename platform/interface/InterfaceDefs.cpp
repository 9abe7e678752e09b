// modifiers(): the modifier keys from the latest input event the GUI thread
// saw; display_platform(): which display the application is on. Any thread
// may ask; nobody waits.
#include <InterfaceDefs.h>

#include "AppPeer.h"
#include "ModifierState.h"

namespace BPrivate {

std::atomic<uint32>& desktop_modifiers()
{
	static std::atomic<uint32> modifiers{0};
	return modifiers;
}

} // namespace BPrivate

uint32 modifiers()
{
	return BPrivate::desktop_modifiers().load(std::memory_order_relaxed);
}

const char* display_platform()
{
	return BPrivate::AppPeer::DisplayPlatform();
}
