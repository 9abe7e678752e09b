// RawEglLoop: see RawEglLoop.h.
#include "RawEglLoop.h"

#include "BareScene.h"
#include "xdg-shell-client-protocol.h"

#include <EGL/egl.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include <cstring>

namespace {

// What the loop binds and makes; every member is null until made, and the
// destructor lets go of what was.
struct Client
{
	wl_display* display = nullptr;
	wl_registry* registry = nullptr;
	wl_compositor* compositor = nullptr;
	xdg_wm_base* shell = nullptr;
	wl_surface* surface = nullptr;
	xdg_surface* shellSurface = nullptr;
	xdg_toplevel* toplevel = nullptr;
	wl_egl_window* window = nullptr;
	EGLDisplay egl = EGL_NO_DISPLAY;
	EGLContext context = EGL_NO_CONTEXT;
	EGLSurface eglSurface = EGL_NO_SURFACE;
	// Set by the configure callback; openWindow dispatches events until it turns true.
	bool configured = false;

	~Client()
	{
		// Teardown runs against the order of making. EGL goes first because its surface draws
		// through the wl_egl_window, which itself wraps the wl_surface; the connection goes last
		// because destroying the other objects still needs it.
		if (egl != EGL_NO_DISPLAY) {
			// A context or surface that is still current is only marked for destruction, so both
			// are unbound before the destroy calls.
			eglMakeCurrent(egl, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
			if (eglSurface != EGL_NO_SURFACE)
				eglDestroySurface(egl, eglSurface);
			if (context != EGL_NO_CONTEXT)
				eglDestroyContext(egl, context);
			eglTerminate(egl);
		}
		if (window != nullptr)
			wl_egl_window_destroy(window);
		// xdg-shell demands this order: the toplevel before its xdg_surface, that before the
		// wl_surface, and the shell only after the surfaces made from it.
		if (toplevel != nullptr)
			xdg_toplevel_destroy(toplevel);
		if (shellSurface != nullptr)
			xdg_surface_destroy(shellSurface);
		if (surface != nullptr)
			wl_surface_destroy(surface);
		if (shell != nullptr)
			xdg_wm_base_destroy(shell);
		if (compositor != nullptr)
			wl_compositor_destroy(compositor);
		if (registry != nullptr)
			wl_registry_destroy(registry);
		if (display != nullptr)
			wl_display_disconnect(display);
	}
};

// Runs once for each global the compositor announces, during the roundtrip in openWindow. It binds
// the two the loop needs, both at version 1, and leaves their members null when they are not
// offered.
void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
	Client* client = static_cast<Client*>(data);
	if (std::strcmp(interface, wl_compositor_interface.name) == 0)
		client->compositor = static_cast<wl_compositor*>(
		    wl_registry_bind(registry, name, &wl_compositor_interface, 1));
	else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
		client->shell =
		    static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
}

// Does nothing, but the listener needs the entry: libwayland aborts on an event whose handler is
// null.
void globalRemoved(void*, wl_registry*, uint32_t)
{
}

const wl_registry_listener kRegistryListener = {global, globalRemoved};

void ping(void*, xdg_wm_base* shell, uint32_t serial)
{
	// A compositor may treat a client that leaves pings unanswered as hung.
	xdg_wm_base_pong(shell, serial);
}

const xdg_wm_base_listener kShellListener = {ping};

void configure(void* data, xdg_surface* shellSurface, uint32_t serial)
{
	// The acknowledgement has to reach the compositor before the commit that answers this
	// configure; here that commit comes with a later buffer swap.
	xdg_surface_ack_configure(shellSurface, serial);
	static_cast<Client*>(data)->configured = true;
}

const xdg_surface_listener kShellSurfaceListener = {configure};

// The suggested size is ignored, so the window keeps the width and height given to openWindow and
// every run draws the same number of pixels.
void toplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*)
{
}

// A close request is ignored too: the loop ends by time alone.
void toplevelClose(void*, xdg_toplevel*)
{
}

// Sent from later versions of the shell than the one bound, never here.
void toplevelBounds(void*, xdg_toplevel*, int32_t, int32_t)
{
}

void toplevelCapabilities(void*, xdg_toplevel*, wl_array*)
{
}

const xdg_toplevel_listener kToplevelListener = {toplevelConfigure, toplevelClose, toplevelBounds,
                                                 toplevelCapabilities};

// A mapped toplevel of the size with a current desktop OpenGL context on it.
bool openWindow(Client& client, int width, int height)
{
	client.display = wl_display_connect(nullptr);
	if (client.display == nullptr)
		return false;
	client.registry = wl_display_get_registry(client.display);
	wl_registry_add_listener(client.registry, &kRegistryListener, &client);
	// Returns once the compositor has handled the registry request, so the globals it offers have
	// passed through the callback and a null member now means not offered.
	wl_display_roundtrip(client.display);
	if (client.compositor == nullptr || client.shell == nullptr)
		return false;
	xdg_wm_base_add_listener(client.shell, &kShellListener, nullptr);

	client.surface = wl_compositor_create_surface(client.compositor);
	client.shellSurface = xdg_wm_base_get_xdg_surface(client.shell, client.surface);
	xdg_surface_add_listener(client.shellSurface, &kShellSurfaceListener, &client);
	client.toplevel = xdg_surface_get_toplevel(client.shellSurface);
	xdg_toplevel_add_listener(client.toplevel, &kToplevelListener, nullptr);
	xdg_toplevel_set_title(client.toplevel, "raw EGL loop");
	// This commit carries no buffer on purpose. It asks for the first configure, and attaching a
	// buffer before that has been acknowledged is a protocol error.
	wl_surface_commit(client.surface);
	// Dispatching blocks until events arrive; a negative result means the connection failed, and
	// waiting on would never end.
	while (!client.configured)
		if (wl_display_dispatch(client.display) < 0)
			return false;

	client.egl = eglGetDisplay(reinterpret_cast<EGLNativeDisplayType>(client.display));
	// EGL creates OpenGL ES contexts unless told otherwise, so desktop OpenGL is bound before
	// eglCreateContext.
	if (client.egl == EGL_NO_DISPLAY || !eglInitialize(client.egl, nullptr, nullptr) ||
	    !eglBindAPI(EGL_OPENGL_API))
		return false;
	const EGLint attributes[] = {EGL_SURFACE_TYPE,    EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE,
	                             EGL_OPENGL_BIT,      EGL_RED_SIZE,   8,
	                             EGL_GREEN_SIZE,      8,              EGL_BLUE_SIZE,
	                             8,                   EGL_DEPTH_SIZE, 24,
	                             EGL_NONE};
	EGLConfig config;
	EGLint count = 0;
	// The call can succeed and still match nothing, hence the test of count before config is read.
	if (!eglChooseConfig(client.egl, attributes, &config, 1, &count) || count == 0)
		return false;
	client.context = eglCreateContext(client.egl, config, EGL_NO_CONTEXT, nullptr);
	client.window = wl_egl_window_create(client.surface, width, height);
	client.eglSurface = eglCreateWindowSurface(
	    client.egl, config, reinterpret_cast<EGLNativeWindowType>(client.window), nullptr);
	// The three results are checked together here. Whatever was made before a failure stays in
	// client, whose destructor releases it.
	return client.context != EGL_NO_CONTEXT && client.eglSurface != EGL_NO_SURFACE &&
	       eglMakeCurrent(client.egl, client.eglSurface, client.eglSurface, client.context);
}

} // namespace

bool rawEglRate(int copies, const char* modelPath, int width, int height, bigtime_t warmUp,
                bigtime_t span, Rate* rate, bool handOver)
{
	// Declared before the scene, so it is destroyed after it and the scene's destructor still
	// finds the context alive.
	Client client;
	if (!openWindow(client, width, height))
		return false;
	const auto bind = [&] {
		eglMakeCurrent(client.egl, client.eglSurface, client.eglSurface, client.context);
	};
	const auto release = [&] {
		eglMakeCurrent(client.egl, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
	};

	BareScene scene(copies, modelPath);
	BareScene::SetUp(width, height);
	*rate = measureFrames(warmUp, span, [&] {
		if (handOver)
			bind();
		scene.DrawFrame();
		eglSwapBuffers(client.egl, client.eglSurface);
		if (handOver)
			release();
		// The compositor's pings and configures.
		wl_display_dispatch_pending(client.display);
	});
	// The last frame let the context go; it is taken back so that the scene is destroyed with a
	// current context.
	if (handOver)
		bind();
	return true;
}
