// GlTestContext: see GlTestContext.h.
#include "GlTestContext.h"

#include <GL/glx.h>

#include <stdexcept>

namespace {

// One connection for the whole test program, never closed: closing the last
// one unloads Mesa's driver, and what the driver keeps for itself would then
// show as leaks of a module that is no longer there.
Display* sharedDisplay()
{
	// Opened on the first call only. A failed open is kept too, so each later context in the same
	// run also throws.
	static Display* const display = XOpenDisplay(nullptr);
	return display;
}

} // namespace

GlTestContext::GlTestContext(int width, int height) : fWidth(width), fHeight(height)
{
	fDisplay = sharedDisplay();
	if (fDisplay == nullptr)
		throw std::runtime_error("no X display: run the tests under scripts/with-xvfb");
	const int attributes[] = {GLX_DRAWABLE_TYPE,
	                          GLX_PBUFFER_BIT,
	                          GLX_RENDER_TYPE,
	                          GLX_RGBA_BIT,
	                          GLX_DOUBLEBUFFER,
	                          True,
	                          GLX_RED_SIZE,
	                          8,
	                          GLX_GREEN_SIZE,
	                          8,
	                          GLX_BLUE_SIZE,
	                          8,
	                          GLX_DEPTH_SIZE,
	                          16,
	                          None};
	int found = 0;
	// The sizes are minimums, and the matches come sorted by GLX's preference, so the first one is
	// used below.
	GLXFBConfig* configs = glXChooseFBConfig(fDisplay, DefaultScreen(fDisplay), attributes, &found);
	if (configs == nullptr || found == 0) {
		fDisplay = nullptr;
		throw std::runtime_error("no double-buffered RGBA pbuffer configuration with depth");
	}
	const int size[] = {GLX_PBUFFER_WIDTH, width, GLX_PBUFFER_HEIGHT, height, None};
	fPbuffer = glXCreatePbuffer(fDisplay, configs[0], size);
	fContext = glXCreateNewContext(fDisplay, configs[0], GLX_RGBA_TYPE, nullptr, True);
	// Frees only the array; the configurations in it belong to the display.
	XFree(configs);
	if (fContext == nullptr || !glXMakeContextCurrent(fDisplay, fPbuffer, fPbuffer, fContext)) {
		// The destructor does not run when a constructor throws, so whatever was made so far is
		// released here.
		release();
		throw std::runtime_error("cannot make an OpenGL context current");
	}
	glViewport(0, 0, width, height);
	// Drawing and reading both use the back buffer, so readPixels sees a drawing without a buffer
	// swap.
	glDrawBuffer(GL_BACK);
	glReadBuffer(GL_BACK);
}

GlTestContext::~GlTestContext()
{
	release();
}

// Copes with a half-built object by skipping handles that were never set. The shared display stays
// open, and clearing fDisplay turns a second call into a no-op.
void GlTestContext::release()
{
	if (fDisplay == nullptr)
		return;
	// Unbound first, because GLX puts off destroying a context while it is current.
	glXMakeContextCurrent(fDisplay, None, None, nullptr);
	if (fContext != nullptr)
		glXDestroyContext(fDisplay, fContext);
	if (fPbuffer != 0)
		glXDestroyPbuffer(fDisplay, fPbuffer);
	fDisplay = nullptr;
}

std::vector<unsigned char> GlTestContext::readPixels() const
{
	std::vector<unsigned char> pixels(3 * fWidth * fHeight);
	// Rows are packed tightly to match the vector's size. With the default alignment of 4, a width
	// of 5 would pad each 15-byte row to 16 and overrun it.
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, fWidth, fHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
	return pixels;
}
