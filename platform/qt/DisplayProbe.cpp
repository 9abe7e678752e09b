// DisplayProbe: see DisplayProbe.h. The X display is asked through xcb, as
// Qt's own plugin would; the Wayland one through libwayland-client, loaded
// only for the question, so the kit needs no Wayland library to build. Of
// Qt's other platforms only offscreen shows the kit's windows (with no
// display, see OffscreenGLPeer): the frame-buffer and EGL-device ones need a
// console of their own, and the remote ones open network ports.
#include "DisplayProbe.h"

#include <xcb/xcb.h>

#include <cctype>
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

bool IsWayland(const std::string& name)
{
	return name.rfind("wayland", 0) == 0;
}

const char* Variable(const char* name)
{
	const char* value = std::getenv(name);
	return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// A value from the environment, quoted for the one line, control characters
// shown as '?' so they never reach the terminal.
std::string Quoted(const char* value)
{
	std::string quoted = "\"";
	for (const char* c = value; *c != '\0'; c++)
		quoted += std::iscntrl(static_cast<unsigned char>(*c)) ? '?' : *c;
	return quoted + "\"";
}

} // namespace

std::vector<std::string> DisplayProbe::Candidates()
{
	std::vector<std::string> names;
	if (const char* asked = Variable("QT_QPA_PLATFORM")) {
		std::istringstream list(asked);
		for (std::string entry; std::getline(list, entry, ';');) {
			if (!entry.empty())
				names.push_back(entry);
		}
		return names;
	}
	const char* session = Variable("XDG_SESSION_TYPE");
	if (session != nullptr && std::strcmp(session, "wayland") == 0)
		return {"wayland", "xcb"};
	return {"xcb", "wayland"};
}

std::string DisplayProbe::Choose(bool withoutDisplay, std::string* tried)
{
	std::string reasons;
	for (const std::string& entry : Candidates()) {
		const std::string name = PlatformName(entry);
		std::string why;
		if (name == "offscreen" || (name == "xcb" && X11Reachable(&why)) ||
		    (IsWayland(name) && WaylandReachable(&why)))
			return entry;
		if (why.empty())
			why = Quoted(name.c_str()) + " is not a platform Whorlex shows windows on";
		reasons += (reasons.empty() ? "" : "; ") + why;
	}
	const bool named = Variable("QT_QPA_PLATFORM") != nullptr || Variable("DISPLAY") != nullptr ||
	                   Variable("WAYLAND_DISPLAY") != nullptr ||
	                   Variable("WAYLAND_SOCKET") != nullptr;
	if (withoutDisplay && !named)
		return "offscreen";
	*tried = reasons;
	return "";
}

bool DisplayProbe::X11Reachable(std::string* why)
{
	const char* display = Variable("DISPLAY");
	if (display == nullptr) {
		*why = "X11: DISPLAY is not set";
		return false;
	}
	xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
	bool reachable = xcb_connection_has_error(connection) == 0;
	xcb_disconnect(connection);
	if (!reachable)
		*why = "X11: no display answers at DISPLAY=" + Quoted(display);
	return reachable;
}

// Without the library there is no Wayland plugin either. The library finds a
// socket named by a plain name (wayland-0 without one) in XDG_RUNTIME_DIR,
// and without that folder it says so on standard error: such a display is
// not reachable, and not asked.
bool DisplayProbe::WaylandReachable(std::string* why)
{
	const char* socket = Variable("WAYLAND_DISPLAY");
	if (Variable("WAYLAND_SOCKET") == nullptr && !(socket != nullptr && socket[0] == '/') &&
	    Variable("XDG_RUNTIME_DIR") == nullptr) {
		*why = socket == nullptr
		           ? std::string("Wayland: WAYLAND_DISPLAY is not set")
		           : "Wayland: " + Quoted(socket) + " is not found without XDG_RUNTIME_DIR";
		return false;
	}
	void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
	if (library == nullptr) {
		*why = "Wayland: libwayland-client is not installed";
		return false;
	}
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
	if (!reachable)
		*why = socket != nullptr
		           ? "Wayland: no compositor answers at WAYLAND_DISPLAY=" + Quoted(socket)
		           : std::string("Wayland: WAYLAND_DISPLAY is not set and no compositor "
		                         "answers at \"wayland-0\"");
	return reachable;
}

} // namespace BPrivate
