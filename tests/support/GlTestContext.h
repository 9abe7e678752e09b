// GlTestContext: a real OpenGL context for tests, on the X display named by
// DISPLAY (the test command starts a private Xvfb; Mesa renders). A
// double-buffered RGBA pbuffer with a depth buffer, current from construction
// to destruction on the constructing thread; all of them share one display
// connection. It throws when no context can be made, which fails the test.
#ifndef WHORLEX_GLTESTCONTEXT_H
#define WHORLEX_GLTESTCONTEXT_H

#include <vector>

typedef struct _XDisplay Display;
typedef struct __GLXcontextRec* GLXContext;
typedef unsigned long GLXPbuffer;

class GlTestContext
{
public:
	GlTestContext(int width, int height);
	~GlTestContext();
	GlTestContext(const GlTestContext&) = delete;
	GlTestContext& operator=(const GlTestContext&) = delete;

	int width() const { return fWidth; }
	int height() const { return fHeight; }

	// Red, green and blue of every pixel of the back buffer, bottom row first.
	std::vector<unsigned char> readPixels() const;

private:
	void release();

	int fWidth;
	int fHeight;
	Display* fDisplay = nullptr;
	GLXContext fContext = nullptr;
	GLXPbuffer fPbuffer = 0;
};

#endif
