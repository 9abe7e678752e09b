// Broken model files: each gives its diagnostic and an object that keeps what
// it could read whole, draws only that, and touches no memory outside its
// arrays (the AddressSanitizer build runs these too).
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <string>

#include "GlFeedback.h"
#include "GlTestContext.h"
#include "ModelFilePipe.h"
#include "ModelText.h"
#include "TempFolder.h"
#include "TriangleObject.h"

namespace {

const std::string quad = modelText(lineOfVertices(4), {{0, 1, 2}, {0, 2, 3}});

std::string assertion(const char* condition)
{
	return std::string(": Failed assertion `") + condition + "'\nFATAL ERROR: Failed assertion!\n";
}

// The lines that the check prints, with its place left out.
std::string withoutPlaces(const std::string& out)
{
	std::string kept;
	size_t at = 0;
	while (at < out.size()) {
		size_t end = out.find('\n', at);
		end = end == std::string::npos ? out.size() : end + 1;
		std::string line = out.substr(at, end - at);
		const size_t place = line.find("ItemArray.h:");
		if (place != std::string::npos)
			line = line.substr(line.find(':', place + 12));
		kept += line;
		at = end;
	}
	return kept;
}

struct BrokenCase
{
	const char* name;
	// The file's content, or null for no file at all.
	std::function<std::string()> content;
	// Standard error with every "PATH" standing for the file's path.
	std::string loadReport;
	// Standard output while loading, and while drawing once.
	std::string loadChecks;
	std::string drawChecks;
	int points, triangles, strips;
};

std::string replacePath(std::string text, const std::string& path)
{
	for (size_t at; (at = text.find("PATH")) != std::string::npos;)
		text.replace(at, 4, path);
	return text;
}

class ModelFile : public testing::Test
{
protected:
	GlTestContext context{8, 8};
	TempFolder folder;
};

TEST_F(ModelFile, BrokenFilesAreReportedAndKeepWhatWasWhole)
{
	const std::string stopped = "Whorlex: model file \"PATH\": reading stopped at ";
	const BrokenCase cases[] = {
	    {"missing", nullptr,
	     "Whorlex: cannot read model file \"PATH\": No such file or directory\n", "", "", 0, 0, 0},
	    {"empty", [] { return ""; }, stopped + "the vertex count\n", "", "", 0, 0, 0},
	    {"only a vertex count", [] { return "4\n"; }, stopped + "vertex 1 of 4\n", "", "", 0, 0, 0},
	    {"a negative count", [] { return "-4\n"; }, stopped + "the vertex count\n", "", "", 0, 0,
	     0},
	    {"truncated mid-vertex", [] { return quad.substr(0, quad.find("2 0 0")); },
	     stopped + "vertex 3 of 4\n", "", "", 2, 0, 0},
	    {"no triangle count", [] { return quad.substr(0, quad.rfind("2\n0 1 2")); },
	     stopped + "the triangle count\n", "", "", 4, 0, 0},
	    {"truncated mid-triangle", [] { return quad.substr(0, quad.size() - 3); },
	     stopped + "triangle 2 of 2\n", assertion("index < num_items"), "", 4, 1, 0},
	    {"M = 0", [] { return modelText(lineOfVertices(4), {}); }, "",
	     assertion("index < num_items"), "", 4, 0, 0},
	    {"M = 1",
	     [] {
		     return modelText(lineOfVertices(4), {{0, 1, 2}});
	     },
	     "", assertion("index < num_items"), "", 4, 1, 0},
	    {"odd M",
	     [] {
		     return modelText(lineOfVertices(4), {{0, 1, 2}, {0, 2, 3}, {3, 2, 1}});
	     },
	     "", assertion("index < num_items"), "", 4, 3, 1},
	    {"an index equal to N",
	     [] {
		     return modelText(lineOfVertices(4), {{0, 1, 2}, {0, 2, 4}});
	     },
	     "", "", assertion("index < num_items"), 4, 2, 1},
	    {"a negative index",
	     [] {
		     return modelText(lineOfVertices(4), {{0, -1, 2}, {0, 2, 3}});
	     },
	     "", "", assertion("index >= 0"), 4, 2, 1},
	    {"a huge count", [] { return "2000000000\n0 0 0 0 0 1\n"; },
	     stopped + "vertex 2 of 2000000000\n", "", "", 1, 0, 0},
	    {"a word for a coordinate",
	     [] { return "2\n0 0 0 0 0 1\n1 one 1 0 0 1\n2\n0 1 0\n0 0 1\n"; },
	     stopped + "vertex 2 of 2\n", "", "", 1, 0, 0},
	    {"a word for the triangle count",
	     [] {
		     std::string text = quad;
		     return text.replace(text.rfind("2\n0 1 2"), 1, "two");
	     },
	     stopped + "the triangle count\n", "", "", 4, 0, 0},
	    {"a word in a triangle",
	     [] {
		     std::string text = quad;
		     return text.replace(text.rfind("0 2 3"), 5, "0 two 3");
	     },
	     stopped + "triangle 2 of 2\n", assertion("index < num_items"), "", 4, 1, 0},
	};
	for (const BrokenCase& c : cases) {
		SCOPED_TRACE(c.name);
		const std::string path =
		    c.content ? folder.write("broken.data", c.content()) : folder.path() + "/none.data";
		testing::internal::CaptureStdout();
		testing::internal::CaptureStderr();
		TriangleObject object(nullptr, path.c_str());
		EXPECT_EQ(testing::internal::GetCapturedStderr(), replacePath(c.loadReport, path));
		EXPECT_EQ(withoutPlaces(testing::internal::GetCapturedStdout()), c.loadChecks);
		EXPECT_EQ(object.model->points.count(), c.points);
		EXPECT_EQ(object.model->triangles.count(), c.triangles);
		EXPECT_EQ(object.model->strips.count(), c.strips);
		EXPECT_LE(object.model->points.slots(), 100) << "no room is made for what was never read";

		testing::internal::CaptureStdout();
		const std::vector<FeedbackPrimitive> drawn =
		    captureFeedback([&] { object.DoDrawing(false); });
		EXPECT_EQ(withoutPlaces(testing::internal::GetCapturedStdout()), c.drawChecks);
		EXPECT_EQ(drawn.empty(), c.strips == 0);
	}
}

TEST_F(ModelFile, ADirectoryIsReportedWithTheSystemsReason)
{
	testing::internal::CaptureStderr();
	TriangleObject object(nullptr, folder.path().c_str());
	EXPECT_EQ(testing::internal::GetCapturedStderr(),
	          "Whorlex: cannot read model file \"" + folder.path() + "\": Is a directory\n");
	EXPECT_EQ(object.model->points.count(), 0);
	EXPECT_EQ(object.model->strips.count(), 0);
}

// With every coordinate 0 there is no scale to apply, and nothing is divided
// by it.
TEST_F(ModelFile, AllZeroCoordinatesStayAsRead)
{
	const std::string path = folder.write(
	    "zero.data",
	    modelText(
	        {{0, 0, 0, 0, 0, 1}, {0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 1, 0}, {-0.0f, 0, 0, 0, 0, 1}},
	        {{0, 1, 2}, {0, 2, 3}}));
	testing::internal::CaptureStderr();
	TriangleObject object(nullptr, path.c_str());
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	for (int i = 0; i < object.model->points.count(); i++) {
		EXPECT_EQ(object.model->points[i].x, 0.0f);
		EXPECT_EQ(object.model->points[i].y, 0.0f);
		EXPECT_EQ(object.model->points[i].z, 0.0f);
	}
	EXPECT_EQ(object.model->points[1].nx, 1.0f);
	EXPECT_EQ(object.model->strips.count(), 1);
}

// A coordinate that is no finite number takes no part in the scale of the
// others, and is itself set to 0.
TEST_F(ModelFile, NonFiniteCoordinatesDoNotPoisonTheScale)
{
	const std::string path = folder.write(
	    "nan.data",
	    "4\n2 -4 1 0 0 1\nnan 1 2 0 0 1\n1 -inf 1 nan 0 1\n1 1 infinity 0 0 1\n2\n0 1 2\n0 2 3\n");
	testing::internal::CaptureStderr();
	TriangleObject object(nullptr, path.c_str());
	EXPECT_EQ(
	    testing::internal::GetCapturedStderr(),
	    "Whorlex: model file \"" + path +
	        "\": 3 vertices (the first is vertex 2) have coordinates that are not finite numbers; "
	        "those coordinates are set to 0\n");
	ASSERT_EQ(object.model->points.count(), 4);
	const float expected[4][3] = {
	    {0.5f, -1, 0.25f}, {0, 0.25f, 0.5f}, {0.25f, 0, 0.25f}, {0.25f, 0.25f, 0}};
	for (int i = 0; i < 4; i++) {
		EXPECT_EQ(object.model->points[i].x, expected[i][0]) << "vertex " << i;
		EXPECT_EQ(object.model->points[i].y, expected[i][1]) << "vertex " << i;
		EXPECT_EQ(object.model->points[i].z, expected[i][2]) << "vertex " << i;
	}
	EXPECT_TRUE(std::isnan(object.model->points[2].nx)) << "normals stay as read";
}

// A model read from a FIFO whose writer sends it whole and stays open: the
// object is made as soon as the last number has come, not when the writer
// closes.
TEST_F(ModelFile, AModelFromAPipeThatStaysOpenIsReadAtOnce)
{
	const std::string path = folder.path() + "/model.fifo";
	ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
	// Opened for reading and writing, so that opening it to read does not
	// wait for a writer.
	ModelFilePipe writer(open(path.c_str(), O_RDWR), {quad});
	const TriangleObject object(nullptr, path.c_str());
	writer.done();
	EXPECT_FALSE(writer.closedFirst()) << "the model was read only once the writer closed";
	EXPECT_EQ(object.model->points.count(), 4);
	EXPECT_EQ(object.model->strips.count(), 1);
}

} // namespace
