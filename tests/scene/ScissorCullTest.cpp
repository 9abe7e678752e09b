// Which boxes a scissored drawing may leave out: only those whose drawing
// could not reach the scissor box under the matrices and viewport of the
// moment, never one that reaches behind the eye, never any without a scissor.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include "GlTestContext.h"
#include "ScissorCull.h"

namespace {

struct CullCase
{
	const char* name;
	bool scissor;
	bool perspective;
	float shiftX; // of the modelview matrix
	GLint pixel;  // the scissor box starts at the pixel (pixel, pixel)
	ModelBox box;
	bool mayReach;
	GLsizei width = 1; // of the scissor box, one pixel high
};

// In a 100 x 100 view, orthographic: x = 0.2 is at window column 60. In
// perspective the box that reaches the eye has its front corners at columns
// 55 to 64, yet reaches column 95 where it nears the eye.
const ModelBox kOverTheCentre{{-0.01f, -0.01f, -1}, {0.01f, 0.01f, -1}};
const ModelBox kBesideTheCentre{{0.2f, -0.1f, -1}, {0.3f, 0.1f, -1}};
const ModelBox kFurtherOff{{0.5f, -0.1f, -3}, {0.8f, 0.1f, -2}};
const ModelBox kReachingTheEye{{0.3f, 0.3f, -5}, {0.8f, 0.8f, 0.01f}};

TEST(ScissorCull, LeavesOutOnlyWhatCannotReachTheScissorBox)
{
	const CullCase cases[] = {
	    {"over the pixel", true, false, 0, 50, kOverTheCentre, true},
	    {"ten pixels beside it", true, false, 0, 50, kBesideTheCentre, false},
	    {"beside it, moved over it", true, false, -0.25f, 50, kBesideTheCentre, true},
	    {"beside it, in a wider scissor box", true, false, 0, 50, kBesideTheCentre, true, 20},
	    {"beside it, no scissor test", false, false, 0, 50, kBesideTheCentre, true},
	    {"beside it in perspective", true, true, 0, 50, kFurtherOff, false},
	    {"reaching behind the eye", true, true, 0, 95, kReachingTheEye, true},
	};
	GlTestContext context(100, 100);
	glViewport(0, 0, 100, 100);
	for (const CullCase& c : cases) {
		SCOPED_TRACE(c.name);
		glScissor(c.pixel, c.pixel, c.width, 1);
		glMatrixMode(GL_PROJECTION);
		glLoadIdentity();
		if (c.perspective)
			gluPerspective(60, 1, 0.15, 120);
		glMatrixMode(GL_MODELVIEW);
		glLoadIdentity();
		glTranslatef(c.shiftX, 0, 0);
		if (c.scissor)
			glEnable(GL_SCISSOR_TEST);
		else
			glDisable(GL_SCISSOR_TEST);
		EXPECT_EQ(ScissorCull().mayReach(c.box), c.mayReach);
	}
}

} // namespace
