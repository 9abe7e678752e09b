// ScissorCull: tells, for a box in model coordinates, whether anything inside
// it could be drawn into the current scissor box, under the matrices and the
// viewport OpenGL holds now. Picking draws into one pixel, so a drawing can
// leave out whatever cannot reach it. It never answers "no" for a box that
// may reach the scissor box: with the scissor test off, with a box reaching
// behind the eye, or with numbers that are not finite, it answers "yes".
#ifndef WHORLEX_SCISSORCULL_H
#define WHORLEX_SCISSORCULL_H

#include <GL/gl.h>

// An axis-aligned box; empty (low above high) until a point is added.
struct ModelBox
{
	float low[3] = {1, 1, 1};
	float high[3] = {-1, -1, -1};

	void add(float x, float y, float z);
};

class ScissorCull
{
public:
	// Reads the scissor test and box, both matrices and the viewport. The
	// caller holds the GL lock; the answers hold until any of those changes.
	ScissorCull();

	bool mayReach(const ModelBox& box) const;

private:
	bool fActive;
	GLfloat fToClip[16]; // projection times modelview, by columns
	GLint fViewport[4];
	GLint fScissor[4];
};

#endif
