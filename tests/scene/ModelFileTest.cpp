// Broken model files: each gives its diagnostic and an object that keeps what
// it could read whole, draws only that, and touches no memory outside its
// arrays (the AddressSanitizer build runs these too).
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <Application.h>

#include "GlFeedback.h"
#include "GlTestContext.h"
#include "ModelFilePipe.h"
#include "ModelText.h"
#include "TempFolder.h"
#include "TriangleObject.h"
#include "Watchdog.h"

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
	    {"a triangle count past an int",
	     [] {
		     std::string text = quad;
		     return text.replace(text.rfind("2\n0 1 2"), 1, "4294967298");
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

// Only a regular file is read: a FIFO could keep the reader waiting for a
// writer or feed it for ever, a device likewise. Each is refused at once, by
// its line, without a byte read; a hang is caught by the watchdog.
TEST_F(ModelFile, WhatIsNotARegularFileIsRefusedAtOnce)
{
	const std::string fifo = folder.path() + "/model.fifo";
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	struct Case
	{
		const char* name;
		std::string path;
		std::function<std::unique_ptr<ModelFilePipe>()> writer;
	};
	const Case cases[] = {
	    {"a FIFO with no writer", fifo, [] { return nullptr; }},
	    // Opened for reading and writing, so that the writer need not wait.
	    {"a FIFO whose writer sends a model and stays open", fifo,
	     [&] {
		     return std::make_unique<ModelFilePipe>(open(fifo.c_str(), O_RDWR),
		                                            std::vector<std::string>{quad});
	     }},
	    {"a device that never ends", "/dev/zero", [] { return nullptr; }},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const std::unique_ptr<ModelFilePipe> writer = c.writer();
		const Watchdog watchdog(c.name);
		testing::internal::CaptureStderr();
		const TriangleObject object(nullptr, c.path.c_str());
		EXPECT_EQ(testing::internal::GetCapturedStderr(),
		          "Whorlex: cannot read model file \"" + c.path + "\": it is not a regular file\n");
		EXPECT_EQ(object.model->readFailure, "it is not a regular file");
		EXPECT_EQ(object.model->points.count(), 0);
	}
}

// A file past the bound is refused by its size, before it is read: this one
// is sparse, so its gigabyte costs no disk.
TEST_F(ModelFile, AFileLargerThanTheBoundIsRefusedBeforeItIsRead)
{
	const std::string path = folder.write("huge.data", quad);
	ASSERT_EQ(truncate(path.c_str(), off_t(Model::maxFileBytes) + 1), 0);
	testing::internal::CaptureStderr();
	const TriangleObject object(nullptr, path.c_str());
	EXPECT_EQ(testing::internal::GetCapturedStderr(),
	          "Whorlex: cannot read model file \"" + path +
	              "\": it is larger than 1 GiB, the most a model file may hold\n");
	EXPECT_EQ(object.model->points.count(), 0);
}

// Asked to quit, the reader gives up at its next read of the file, quietly:
// the program is ending. In a process of its own, started afresh (the GL
// tests leave threads behind), since the request stays; it ends at once,
// before any check at exit could speak.
TEST_F(ModelFile, AReadStopsQuietlyOnceTheProgramIsAskedToQuit)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	const std::string path = folder.write("quad.data", quad);
	EXPECT_EXIT(
	    {
		    BApplication::NoteQuitAsked();
		    const Model model(path.c_str());
		    _exit(model.readFailure == Model::quitting && model.points.count() == 0 ? 0 : 1);
	    },
	    testing::ExitedWithCode(0), "^$");
}

} // namespace
