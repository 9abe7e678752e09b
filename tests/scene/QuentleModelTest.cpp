// The model the program ships: it must load cleanly, chain every row of its
// quads into one strip, wind every quad the way its normals face, and show
// its whole outside when back faces are culled.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "GlTestContext.h"
#include "ShellModel.h"
#include "TriangleObject.h"

namespace {

std::string modelPath()
{
	const char* build = std::getenv("WHORLEX_BINARY_DIR");
	return std::string(build != nullptr ? build : ".") + "/etc/quentle.data";
}

class QuentleModel : public testing::Test
{
protected:
	void SetUp() override
	{
		testing::internal::CaptureStdout();
		testing::internal::CaptureStderr();
		object = new TriangleObject(nullptr, modelPath().c_str());
		errors = testing::internal::GetCapturedStderr();
		checks = testing::internal::GetCapturedStdout();
	}
	void TearDown() override { delete object; }

	TriangleObject* object = nullptr;
	std::string errors;
	std::string checks;
};

TEST_F(QuentleModel, LoadsWithoutAReport)
{
	EXPECT_EQ(errors, "");
	EXPECT_EQ(checks, "");
	const int quads = object->model->triangles.count() / 2;
	EXPECT_GE(quads, 3000);
	EXPECT_LE(quads, 10000);
	EXPECT_EQ(object->model->points.count(), int(ShellModel::quentle().vertices().size()));
}

TEST_F(QuentleModel, ChainsEveryRowIntoOneStrip)
{
	const ShellModel shell = ShellModel::quentle();
	ASSERT_EQ(object->model->strips.count(), shell.rows());
	EXPECT_EQ(object->model->triangles.count(), 2 * shell.rows() * shell.quadsPerRow());
	for (int s = 0; s < object->model->strips.count(); s++)
		EXPECT_EQ(object->model->strips[s].count, 2 * (shell.quadsPerRow() + 1)) << "strip " << s;
	EXPECT_LE(2 * (shell.quadsPerRow() + 1), Model::stripBufferSize);
}

// GL_QUAD_STRIP draws the quad of the pairs i and i + 1 as the vertices 2i,
// 2i + 1, 2i + 3, 2i + 2: seen from where its normals point, that outline
// must run clockwise.
TEST_F(QuentleModel, WindsEveryQuadClockwiseSeenFromItsNormals)
{
	int quads = 0;
	for (int s = 0; s < object->model->strips.count(); s++) {
		const QuadStrip& strip = object->model->strips[s];
		for (int pair = 0; pair + 1 < strip.count / 2; pair++) {
			const int corners[4] = {2 * pair, 2 * pair + 1, 2 * pair + 3, 2 * pair + 2};
			double area[3] = {0, 0, 0};
			double facing[3] = {0, 0, 0};
			for (int c = 0; c < 4; c++) {
				const MeshPoint& p = object->model->points[strip.indices[corners[c]]];
				const MeshPoint& q = object->model->points[strip.indices[corners[(c + 1) % 4]]];
				// Newell's sum: the normal of the outline, by the right-hand rule.
				area[0] += (double(p.y) - q.y) * (double(p.z) + q.z);
				area[1] += (double(p.z) - q.z) * (double(p.x) + q.x);
				area[2] += (double(p.x) - q.x) * (double(p.y) + q.y);
				facing[0] += p.nx;
				facing[1] += p.ny;
				facing[2] += p.nz;
			}
			const double agreement =
			    area[0] * facing[0] + area[1] * facing[1] + area[2] * facing[2];
			ASSERT_LT(agreement, 0) << "strip " << s << ", quad " << pair;
			quads++;
		}
	}
	EXPECT_EQ(quads, object->model->triangles.count() / 2);
}

class QuentleModelDrawn : public QuentleModel
{
protected:
	static constexpr int size = 160;
	GlTestContext context{size, size};

	// The depth of the nearest surface at every pixel, drawn flat.
	std::vector<float> depths(bool culling, GLenum frontFace)
	{
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		glFrontFace(frontFace);
		glCullFace(GL_BACK);
		if (culling)
			glEnable(GL_CULL_FACE);
		else
			glDisable(GL_CULL_FACE);
		object->DoDrawing(true);
		std::vector<float> depth(size * size);
		glReadPixels(0, 0, size, size, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
		return depth;
	}
};

struct View
{
	float angle, x, y, z;
};

// Pixels whose depths differ by more than rounding can explain.
int differing(const std::vector<float>& a, const std::vector<float>& b)
{
	int count = 0;
	for (size_t i = 0; i < a.size(); i++)
		count += std::fabs(a[i] - b[i]) > 1e-5f;
	return count;
}

// Culling the back faces must leave the nearest surface at every pixel: then
// nothing of the outside is missing. OpenGL decides the facing of a quad as a
// whole, so a curved quad that just turns away on the silhouette is culled
// entire and may leave a stray pixel; a thousandth of the covered pixels
// allows for that, and for nothing larger. Culling the front faces instead
// shows the far side, which tells that the comparison sees a wrong winding.
TEST_F(QuentleModelDrawn, ShowsItsWholeOutsideWithCulling)
{
	glMatrixMode(GL_PROJECTION);
	glLoadIdentity();
	glOrtho(-1.8, 1.8, -1.8, 1.8, -3, 3);
	glMatrixMode(GL_MODELVIEW);
	glEnable(GL_DEPTH_TEST);
	glDepthFunc(GL_LESS);
	glClearColor(0, 0, 0, 1);
	glClearDepth(1);
	glColor3f(1, 1, 1);
	const View views[] = {{0, 0, 1, 0},  {90, 0, 1, 0},  {180, 0, 1, 0}, {270, 0, 1, 0},
	                      {90, 1, 0, 0}, {-90, 1, 0, 0}, {35, 1, 1, 0},  {130, 1, -0.5f, 0.7f}};
	for (const View& v : views) {
		SCOPED_TRACE(testing::Message()
		             << v.angle << " degrees about " << v.x << ", " << v.y << ", " << v.z);
		glLoadIdentity();
		glRotatef(v.angle, v.x, v.y, v.z);
		const std::vector<float> all = depths(false, GL_CW);
		int covered = 0;
		for (float d : all)
			covered += d < 1;
		EXPECT_GT(covered, size * size / 20) << "the shell fills a good part of the view";
		EXPECT_LE(differing(depths(true, GL_CW), all), covered / 1000);
		EXPECT_GT(differing(depths(true, GL_CCW), all), covered / 4);
	}
}

} // namespace
