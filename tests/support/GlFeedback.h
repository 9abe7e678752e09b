// GlFeedback: what a drawing sends down the pipeline, caught with OpenGL's
// feedback mode instead of being rasterised. Positions come back in window
// coordinates, after the current matrices, viewport and clipping; with
// culling on, culled polygons are left out.
#ifndef WHORLEX_GLFEEDBACK_H
#define WHORLEX_GLFEEDBACK_H

#include <functional>
#include <vector>

struct FeedbackVertex
{
	float x, y, z;
};

struct FeedbackPrimitive
{
	enum Kind { point, line, polygon };
	Kind kind;
	std::vector<FeedbackVertex> vertices;
};

// Runs draw in feedback mode with room for bufferFloats values and returns the
// primitives in the order they were sent. Throws when the buffer overflowed.
std::vector<FeedbackPrimitive> captureFeedback(const std::function<void()>& draw,
                                               int bufferFloats = 1 << 20);

#endif
