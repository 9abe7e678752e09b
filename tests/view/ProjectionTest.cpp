// The projection on real OpenGL state: the one set up at attachment, and the
// ones that a resize and a change of projection kind build, each compared
// with the same call made by OpenGL itself on a scratch matrix.
#include "TestWindow.h"

#include <Message.h>

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

using Matrix = std::array<GLfloat, 16>;

// The caller holds the GL lock.
Matrix currentProjection()
{
	Matrix matrix;
	glGetFloatv(GL_PROJECTION_MATRIX, matrix.data());
	return matrix;
}

// What OpenGL makes of build on an identity projection. The caller holds the
// GL lock; the view's own matrix is left as it was.
Matrix projectionOf(const std::function<void()>& build)
{
	glMatrixMode(GL_PROJECTION);
	glPushMatrix();
	glLoadIdentity();
	build();
	const Matrix matrix = currentProjection();
	glPopMatrix();
	glMatrixMode(GL_MODELVIEW);
	return matrix;
}

void expectSameMatrix(const Matrix& actual, const Matrix& expected)
{
	for (int i = 0; i < 16; i++)
		EXPECT_FLOAT_EQ(actual[i], expected[i]) << "element " << i;
}

struct ProjectionCase
{
	const char* name;
	float width;
	float height;
	bool perspective;
	std::function<void()> expected;
};

class ProjectionTest : public ::testing::TestWithParam<ProjectionCase>
{
};

TEST_P(ProjectionTest, FollowsTheViewsShapeAndKind)
{
	const ProjectionCase& c = GetParam();
	TestWindow test(296, 290, stopSpinning);
	ASSERT_TRUE(test.waitUntilIdle());
	if (c.perspective) {
		ASSERT_TRUE(test.deliver(BMessage(ObjectView::kTogglePerspective)));
		setEvent(test.view->redrawSem);
	}
	test.resize(c.width, c.height);
	ASSERT_TRUE(test.waitUntilIdle());

	test.view->LockGL();
	const Matrix actual = currentProjection();
	const Matrix expected = projectionOf(c.expected);
	GLint viewport[4];
	glGetIntegerv(GL_VIEWPORT, viewport);
	test.view->UnlockGL();

	expectSameMatrix(actual, expected);
	EXPECT_EQ(viewport[0], 0);
	EXPECT_EQ(viewport[1], 0);
	EXPECT_EQ(viewport[2], int(c.width) + 1);
	EXPECT_EQ(viewport[3], int(c.height) + 1);
	EXPECT_FLOAT_EQ(test.view->viewRatio, c.height / c.width);
	EXPECT_FLOAT_EQ(test.view->viewRatioApplied, c.height / c.width);
	EXPECT_EQ(test.view->perspectiveApplied, c.perspective);
}

INSTANTIATE_TEST_SUITE_P(
    Projection, ProjectionTest,
    ::testing::Values(
        ProjectionCase{"WideOrthographic", 400, 200, false, [] { glOrtho(-2, 2, -1, 1, -1, 120); }},
        ProjectionCase{"TallOrthographic", 200, 400, false, [] { glOrtho(-1, 1, -2, 2, -1, 120); }},
        ProjectionCase{"SquareOrthographic", 300, 300, false,
                       [] { glOrtho(-1, 1, -1, 1, -1, 120); }},
        ProjectionCase{"WidePerspective", 400, 200, true, [] { gluPerspective(60, 2, 0.15, 120); }},
        ProjectionCase{"TallPerspective", 200, 400, true,
                       [] { gluPerspective(60, 0.5, 0.15, 120); }}),
    [](const ::testing::TestParamInfo<ProjectionCase>& info) { return info.param.name; });

TEST(Projection, BeforeAnyResizeIsTheStartUpBoxWhateverTheShape)
{
	TestWindow test(400, 200, stopSpinning);
	ASSERT_TRUE(test.waitUntilIdle());
	test.view->LockGL();
	const Matrix actual = currentProjection();
	const Matrix expected = projectionOf([] { glOrtho(-1, 1, -1, 1, -30, 30); });
	GLint viewport[4];
	glGetIntegerv(GL_VIEWPORT, viewport);
	test.view->UnlockGL();

	expectSameMatrix(actual, expected);
	EXPECT_EQ(viewport[2], 401);
	EXPECT_EQ(viewport[3], 201);
	EXPECT_EQ(test.view->resizes, 0);
}

} // namespace
