// BareScene: the view's copies of the model with its lights and materials,
// spun and drawn straight, with no render thread, passes, locks, options or
// counter: what the benchmarks' bare loops draw. Every call needs a current
// OpenGL context.
#ifndef WHORLEX_BENCH_BARESCENE_H
#define WHORLEX_BENCH_BARESCENE_H

#include <GL/gl.h>

#include <vector>

class TriangleObject;

class BareScene
{
public:
	BareScene(int copies, const char* modelPath);
	~BareScene();

	// The OpenGL state the view draws its frames with, set once, for a surface
	// of the size in pixels.
	static void SetUp(int width, int height);
	// Spins every copy one step and draws it, with a glFlush after every
	// flushEvery copies (none for 0); the caller swaps.
	void DrawFrame(int flushEvery = 0);

private:
	BareScene(const BareScene&) = delete;
	BareScene& operator=(const BareScene&) = delete;

	std::vector<TriangleObject*> fObjects;
};

#endif
