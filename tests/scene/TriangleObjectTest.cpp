// The mesh object: how it scales what it reads, chains quads into strips and
// draws them with its material and transparency.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "GlFeedback.h"
#include "GlTestContext.h"
#include "ModelText.h"
#include "Tables.h"
#include "TempFolder.h"
#include "TriangleObject.h"

namespace {

// Copies the strip's indices into a vector, so that one comparison covers both their number and
// their order, and a failure prints the whole strip. The strip number must be below
// strips.count().
std::vector<int> stripIndices(TriangleObject& object, int strip)
{
	const QuadStrip& s = object.model->strips[strip];
	return std::vector<int>(s.indices, s.indices + s.count);
}

const std::vector<Vertex> sixVertices = lineOfVertices(6);

// Triangles come in pairs, (p, q, r) then (p, r, s), and each pair is one quad. The expected strip
// opens with q, r and adds p, s: {0, 1, 2}, {0, 2, 3} gives 1, 2, 0, 3.
struct StripCase
{
	const char* name;
	std::vector<Triangle> triangles;
	std::vector<std::vector<int>> strips;
};

// A quad continues the strip when its q and r are the last pair, p and s, of the quad before.
// After 1, 2, 0, 3 the quad {4, 0, 3}, {4, 3, 5} has q = 0 and r = 3, so just 4, 5 is added. The
// two cases that do not chain each match one half of that pair: "two quads apart" shares r = 3 but
// not q, "sharing only one corner" shares q = 0 but not r.
TEST(TriangleObjectStrips, ChainQuadsThatShareTheirEdge)
{
	const StripCase cases[] = {
	    {"one quad", {{0, 1, 2}, {0, 2, 3}}, {{1, 2, 0, 3}}},
	    {"two chained quads", {{0, 1, 2}, {0, 2, 3}, {4, 0, 3}, {4, 3, 5}}, {{1, 2, 0, 3, 4, 5}}},
	    {"two quads apart",
	     {{0, 1, 2}, {0, 2, 3}, {4, 1, 3}, {4, 3, 5}},
	     {{1, 2, 0, 3}, {1, 3, 4, 5}}},
	    {"sharing only one corner",
	     {{0, 1, 2}, {0, 2, 3}, {4, 0, 5}, {4, 5, 1}},
	     {{1, 2, 0, 3}, {0, 5, 4, 1}}},
	    {"a chain, a break, a chain",
	     {{0, 1, 2}, {0, 2, 3}, {4, 0, 3}, {4, 3, 5}, {1, 2, 3}, {1, 3, 4}, {5, 1, 4}, {5, 4, 0}},
	     {{1, 2, 0, 3, 4, 5}, {2, 3, 1, 4, 5, 0}}},
	};
	for (const StripCase& c : cases) {
		SCOPED_TRACE(c.name);
		TempFolder folder;
		const std::string path = folder.write("model.data", modelText(sixVertices, c.triangles));
		testing::internal::CaptureStdout();
		TriangleObject object(nullptr, path.c_str());
		// The capture ends before the first ASSERT, which may leave the test: gtest allows one
		// capture of stdout at a time, and one left open would break the next.
		EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
		// The loop below indexes c.strips by the object's own count, so the counts must agree
		// before it runs.
		ASSERT_EQ(object.model->strips.count(), int(c.strips.size()));
		for (int s = 0; s < object.model->strips.count(); s++)
			EXPECT_EQ(stripIndices(object, s), c.strips[s]) << "strip " << s;
	}
}

// A row longer than the working buffer goes on as a new strip, losing no quad.
TEST(TriangleObjectStrips, CloseEarlyWhenTheBufferIsFull)
{
	TempFolder folder;
	const std::string path =
	    folder.write("long.data", modelText(lineOfVertices(1202), rowOfQuads(600)));
	TriangleObject object(nullptr, path.c_str());
	ASSERT_EQ(object.model->strips.count(), 2);
	// A strip of n quads takes 2 * (n + 1) indices, so a full buffer holds stripBufferSize / 2 - 1
	// of them. The 600 quads make exactly two strips as long as this is from 300 to 599.
	const int first = Model::stripBufferSize / 2 - 1;
	EXPECT_EQ(object.model->strips[0].count, 2 * (first + 1));
	EXPECT_EQ(object.model->strips[1].count, 2 * (600 - first + 1));
	std::vector<int> expected;
	for (int v = 0; v < 2 * (first + 1); v++)
		expected.push_back(v);
	EXPECT_EQ(stripIndices(object, 0), expected);
	expected.clear();
	// The second strip repeats the pair 2 * first and 2 * first + 1 that ended the first one.
	// Without that shared edge the quad between the strips would be lost.
	for (int v = 2 * first; v < 1202; v++)
		expected.push_back(v);
	EXPECT_EQ(stripIndices(object, 1), expected)
	    << "the second strip starts on the last shared edge";
}

TEST(TriangleObjectPoints, ScaleTheFarthestCoordinateToOne)
{
	TempFolder folder;
	// The largest coordinate by size is the -3 of the first vertex, so every coordinate is divided
	// by 3 and keeps its sign. The normal's -7 is larger still, which shows that normals do not
	// count towards the scale.
	const std::string path =
	    folder.write("two.data", modelText({{-3, 1, 2, 0.5f, -7, 2}, {1, 1, 1, 0, 0, 1}},
	                                       {{0, 1, 0}, {0, 0, 1}}));
	TriangleObject object(nullptr, path.c_str());
	ASSERT_EQ(object.model->points.count(), 2);
	const MeshPoint& a = object.model->points[0];
	const MeshPoint& b = object.model->points[1];
	EXPECT_FLOAT_EQ(a.x, -1);
	EXPECT_FLOAT_EQ(a.y, 1.0f / 3);
	EXPECT_FLOAT_EQ(a.z, 2.0f / 3);
	EXPECT_FLOAT_EQ(b.x, 1.0f / 3);
	EXPECT_FLOAT_EQ(b.y, 1.0f / 3);
	EXPECT_FLOAT_EQ(b.z, 1.0f / 3);
	EXPECT_EQ(a.nx, 0.5f) << "normals stay as read";
	EXPECT_EQ(a.ny, -7.0f);
	EXPECT_EQ(a.nz, 2.0f);
}

struct GrowthCase
{
	const char* name;
	int quads;
	bool chained;
	int expectedPointSlots, expectedStripSlots;
};

// Each pair of cases sits on either side of a full array. The last tells linear growth from
// doubling: 51 separate quads have 204 vertices, which fit in 300 slots when 100 are added at a
// time, where doubling would give 400.
TEST(TriangleObjectArrays, GrowLinearly)
{
	const GrowthCase cases[] = {
	    {"100 vertices", 49, true, 100, 50},
	    {"the 101st vertex", 50, true, 200, 50},
	    {"50 strips", 50, false, 200, 50},
	    {"the 51st strip", 51, false, 300, 100},
	};
	for (const GrowthCase& c : cases) {
		SCOPED_TRACE(c.name);
		// Quads that are not chained each have four vertices of their own.
		std::vector<Triangle> triangles;
		int vertices = 0;
		if (c.chained) {
			triangles = rowOfQuads(c.quads);
			vertices = 2 * c.quads + 2;
		} else {
			for (int q = 0; q < c.quads; q++) {
				// Quad q owns the vertices 4q to 4q + 3, so no quad finds its q and r in the one
				// before, and each becomes a strip of its own.
				const int v = 4 * q;
				triangles.push_back({v, v + 1, v + 2});
				triangles.push_back({v, v + 2, v + 3});
			}
			vertices = 4 * c.quads;
		}
		TempFolder folder;
		const std::string path =
		    folder.write("grow.data", modelText(lineOfVertices(vertices), triangles));
		TriangleObject object(nullptr, path.c_str());
		EXPECT_EQ(object.model->points.count(), vertices);
		EXPECT_EQ(object.model->points.slots(), c.expectedPointSlots);
		EXPECT_EQ(object.model->strips.count(), c.chained ? 1 : c.quads);
		EXPECT_EQ(object.model->strips.slots(), c.expectedStripSlots);
	}
}

// Members are built in the order declared: the context comes first, so OpenGL is ready before a
// test body draws, and folder must precede path, which is written into it. The square runs from -1
// to 1 and so fills the view under identity matrices.
class TriangleObjectDrawing : public testing::Test
{
protected:
	GlTestContext context{32, 32};
	TempFolder folder;
	std::string path = folder.write(
	    "quad.data",
	    modelText(
	        {{-1, -1, 0, 0, 0, 1}, {-1, 1, 0, 0, 0, 1}, {1, 1, 0, 0, 0, 1}, {1, -1, 0, 0, 0, 1}},
	        {{3, 0, 1}, {3, 1, 2}}));
};

struct SolidityCase
{
	int solidity;
	float alpha;
	bool blend, depthWrites, culling;
};

TEST_F(TriangleObjectDrawing, SetsMaterialAndTransparencyBySolidity)
{
	// The order matters, as one object draws all the cases and OpenGL's state carries over: each
	// opaque case follows a transparent one, and so shows that blending is turned off and depth
	// writes are turned back on.
	const SolidityCase cases[] = {
	    {2, 0.6f, true, false, false},
	    {0, 1.0f, false, true, true},
	    {1, 0.95f, true, false, false},
	    {0, 1.0f, false, true, true},
	};
	TriangleObject object(nullptr, path.c_str());
	for (const SolidityCase& c : cases) {
		for (int colour = 1; colour <= 5; colour++) {
			SCOPED_TRACE(testing::Message() << "solidity " << c.solidity << ", colour " << colour);
			// Culling is on before each draw, so finding it off afterwards means that DoDrawing
			// turned it off.
			glEnable(GL_CULL_FACE);
			object.solidity = c.solidity;
			object.color = colour;
			object.DoDrawing(false);

			const GLenum parts[3] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR};
			for (int part = 0; part < 3; part++) {
				float got[4];
				glGetMaterialfv(GL_FRONT, parts[part], got);
				// A row of materials holds three triples, ambient, diffuse and specular: the blue
				// of diffuse is at 3 * 1 + 2 = 5. It has no alpha, which comes from the solidity
				// and is the same for all three parts.
				for (int channel = 0; channel < 3; channel++)
					EXPECT_FLOAT_EQ(got[channel], materials[colour][3 * part + channel]);
				EXPECT_FLOAT_EQ(got[3], c.alpha);
			}
			GLboolean depthWrites = GL_FALSE;
			glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
			EXPECT_EQ(bool(glIsEnabled(GL_BLEND)), c.blend);
			EXPECT_EQ(depthWrites == GL_TRUE, c.depthWrites);
			EXPECT_EQ(bool(glIsEnabled(GL_CULL_FACE)), c.culling);
			if (c.blend) {
				GLint source = 0, destination = 0;
				glGetIntegerv(GL_BLEND_SRC, &source);
				glGetIntegerv(GL_BLEND_DST, &destination);
				EXPECT_EQ(source, GL_SRC_ALPHA);
				// With GL_ONE as the destination factor, light is added to what is already there,
				// so the result does not depend on which transparent surface is drawn first, short
				// of saturation.
				EXPECT_EQ(destination, GL_ONE);
			}
		}
	}
}

// Picking draws flat: no material, no blending, depth writes on.
TEST_F(TriangleObjectDrawing, PicksWithoutMaterialOrBlending)
{
	TriangleObject object(nullptr, path.c_str());
	const float before[4] = {0.5f, 0.25f, 0.125f, 1};
	glMaterialfv(GL_FRONT, GL_DIFFUSE, before);
	// Solidity, blending and the depth mask are all set against what picking needs, so the checks
	// pass only if the flat draw resets the state itself.
	object.solidity = 2;
	glEnable(GL_BLEND);
	glDepthMask(GL_FALSE);
	object.DoDrawing(true);
	float diffuse[4];
	glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
	for (int c = 0; c < 4; c++)
		EXPECT_EQ(diffuse[c], before[c]);
	GLboolean depthWrites = GL_FALSE;
	glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
	EXPECT_FALSE(glIsEnabled(GL_BLEND));
	EXPECT_EQ(depthWrites, GL_TRUE);
}

// The strip reaches OpenGL as the quad q, r, s, p with each vertex's normal.
TEST_F(TriangleObjectDrawing, SendsTheStripsVertices)
{
	TriangleObject object(nullptr, path.c_str());
	const std::vector<FeedbackPrimitive> sent = captureFeedback([&] { object.DoDrawing(true); });
	std::vector<FeedbackVertex> corners;
	for (const FeedbackPrimitive& p : sent) {
		ASSERT_EQ(p.kind, FeedbackPrimitive::polygon);
		corners.insert(corners.end(), p.vertices.begin(), p.vertices.end());
	}
	// With nothing sent, the loop below would pass without checking a single corner.
	ASSERT_FALSE(corners.empty());
	// The viewport is 32 wide: -1 and 1 are the window's edges 0 and 32.
	for (const FeedbackVertex& v : corners) {
		EXPECT_TRUE(v.x == 0 || v.x == 32) << v.x;
		EXPECT_TRUE(v.y == 0 || v.y == 32) << v.y;
	}
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glClearColor(0, 0, 0, 1);
	glClear(GL_COLOR_BUFFER_BIT);
	glColor3f(1, 1, 1);
	// Corners in the right places do not prove their order: a strip with two of them swapped would
	// cross over itself and leave part of the black background showing.
	object.DoDrawing(true);
	const std::vector<unsigned char> pixels = context.readPixels();
	for (size_t i = 0; i < pixels.size(); i++)
		ASSERT_EQ(pixels[i], 255) << "the quad covers the whole view, byte " << i;
}

} // namespace
