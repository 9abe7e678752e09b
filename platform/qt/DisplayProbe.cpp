// DisplayProbe: see DisplayProbe.h. The X display is asked through xcb, as
// Qt's own plugin would; the Wayland one through libwayland-client, loaded
// only for the question, so the kit needs no Wayland library to build.
#include "DisplayProbe.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

#include <dlfcn.h>

namespace BPrivate {

namespace {

// "xcb:option=value" names the platform "xcb".
std::string PlatformName(const std::string& entry)
{
	return entry.substr(0, entry.find(':'));
}

} // namespace

std::vector<std::string> DisplayProbe::Candidates()
{
	std::vector<std::string> names;
	const char* asked = std::getenv("QT_QPA_PLATFORM");
	if (asked != nullptr && asked[0] != '\0') {
		std::istringstream list(asked);
		for (std::string entry; std::getline(list, entry, ';');) {
			if (!entry.empty())
				names.push_back(PlatformName(entry));
		}
		return names;
	}
	const char* session = std::getenv("XDG_SESSION_TYPE");
	if (session != nullptr && std::strcmp(session, "wayland") == 0)
		names.push_back("wayland");
	names.push_back("xcb");
	return names;
}

bool DisplayProbe::AnyReachable()
{
	for (const std::string& name : Candidates()) {
		if (name == "xcb") {
			if (X11Reachable())
				return true;
		} else if (name.rfind("wayland", 0) == 0) {
			if (WaylandReachable())
				return true;
		} else {
			return true;
		}
	}
	return false;
}

bool DisplayProbe::X11Reachable()
{
	const char* display = std::getenv("DISPLAY");
	if (display == nullptr || display[0] == '\0')
		return false;
	xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
	bool reachable = xcb_connection_has_error(connection) == 0;
	xcb_disconnect(connection);
	return reachable;
}

// Without the library there is no Wayland plugin either. The library finds a
// socket named by a plain name in XDG_RUNTIME_DIR, and without that folder
// it says so on standard error: such a display is not reachable, and not
// asked.
bool DisplayProbe::WaylandReachable()
{
	const char* socket = std::getenv("WAYLAND_DISPLAY");
	const bool path = socket != nullptr && socket[0] == '/';
	if (std::getenv("WAYLAND_SOCKET") == nullptr && !path &&
	    std::getenv("XDG_RUNTIME_DIR") == nullptr)
		return false;
	void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
	if (library == nullptr)
		return false;
	using Connect = void* (*)(const char*);
	using Disconnect = void (*)(void*);
	auto connect = reinterpret_cast<Connect>(dlsym(library, "wl_display_connect"));
	auto disconnect = reinterpret_cast<Disconnect>(dlsym(library, "wl_display_disconnect"));
	bool reachable = false;
	if (connect != nullptr && disconnect != nullptr) {
		if (void* display = connect(nullptr)) {
			reachable = true;
			disconnect(display);
		}
	}
	dlclose(library);
	return reachable;
}

} // namespace BPrivate
