// Copies of one model file: they share its one reading while the file stays
// as it was, read it again once it has changed, and report a file they cannot
// read each for itself.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

#include "GlTestContext.h"
#include "ModelText.h"
#include "Tables.h"
#include "TempFolder.h"
#include "TriangleObject.h"

namespace {

// One quad; the first vertex's x tells one writing of the file from another
// (the others reach 1, so x is kept as written). -0.5 and -1.5 are written
// in as many characters, -0.25 in more.
std::string quadAt(float firstX)
{
	return modelText(
	    {{firstX, -1, 0, 0, 0, 1}, {-1, 1, 0, 0, 0, 1}, {1, 1, 0, 0, 0, 1}, {1, -1, 0, 0, 0, 1}},
	    {{3, 0, 1}, {3, 1, 2}});
}

timespec modifiedTime(const std::string& path)
{
	struct stat status;
	EXPECT_EQ(::stat(path.c_str(), &status), 0);
	return status.st_mtim;
}

void setModifiedTime(const std::string& path, const timespec& time)
{
	const timespec times[2] = {time, time};
	ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(ModelSharing, CopiesOfAnUnchangedFileShareOneModel)
{
	TempFolder folder;
	const std::string path = folder.write("quad.data", quadAt(-1));
	TriangleObject first(nullptr, path.c_str());
	TriangleObject second(nullptr, path.c_str());
	EXPECT_EQ(first.model, second.model);
	EXPECT_EQ(first.model->strips.count(), 1);
}

// Each case changes one thing that stat tells, the others kept as they were.
struct ChangeCase
{
	const char* name;
	std::function<void(TempFolder& folder, const std::string& path)> change;
};

TEST(ModelSharing, AFileChangedSinceIsReadAgain)
{
	const ChangeCase cases[] = {
	    {"rewritten in place, the same size, a later time",
	     [](TempFolder& folder, const std::string&) {
		     timespec later = modifiedTime(folder.path() + "/quad.data");
		     later.tv_sec += 10;
		     folder.write("quad.data", quadAt(-1.5f));
		     setModifiedTime(folder.path() + "/quad.data", later);
	     }},
	    {"rewritten in place, another size, the same time",
	     [](TempFolder& folder, const std::string& path) {
		     const timespec before = modifiedTime(path);
		     folder.write("quad.data", quadAt(-0.25f));
		     setModifiedTime(path, before);
	     }},
	    {"replaced by another file, the same size and time",
	     [](TempFolder& folder, const std::string& path) {
		     const timespec before = modifiedTime(path);
		     const std::string other = folder.write("other.data", quadAt(-1.5f));
		     setModifiedTime(other, before);
		     ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
	     }},
	};
	for (const ChangeCase& c : cases) {
		SCOPED_TRACE(c.name);
		TempFolder folder;
		const std::string path = folder.write("quad.data", quadAt(-0.5f));
		TriangleObject before(nullptr, path.c_str());
		c.change(folder, path);
		TriangleObject after(nullptr, path.c_str());
		EXPECT_NE(after.model, before.model);
		EXPECT_NE(after.model->points[0].x, -0.5f);
		EXPECT_EQ(before.model->points[0].x, -0.5f) << "an earlier copy keeps what it read";
		TriangleObject later(nullptr, path.c_str());
		EXPECT_EQ(later.model, after.model) << "copies made since share the new reading";
	}
}

// A file read in part or not at all is read, and reported, for every copy.
TEST(ModelSharing, AFileThatCannotBeReadGivesEveryCopyItsLine)
{
	TempFolder folder;
	const std::string cases[] = {folder.path() + "/missing.data",
	                             folder.write("short.data", "4\n0 0 0 0 0 1\n")};
	for (const std::string& path : cases) {
		SCOPED_TRACE(path);
		testing::internal::CaptureStderr();
		TriangleObject first(nullptr, path.c_str());
		TriangleObject second(nullptr, path.c_str());
		const std::string lines = testing::internal::GetCapturedStderr();
		EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << lines;
		EXPECT_EQ(first.model->strips.count(), 0);
		EXPECT_EQ(second.model->strips.count(), 0);
		EXPECT_FALSE(second.model->readFailure.empty());
	}
}

TEST(ModelSharing, TheModelGoesWithItsLastCopy)
{
	TempFolder folder;
	const std::string path = folder.write("quad.data", quadAt(-1));
	auto first = std::make_unique<TriangleObject>(nullptr, path.c_str());
	auto second = std::make_unique<TriangleObject>(nullptr, path.c_str());
	const std::weak_ptr<const Model> model = first->model;
	first.reset();
	EXPECT_FALSE(model.expired());
	second.reset();
	EXPECT_TRUE(model.expired());
}

// What a copy draws with is its own, whatever the copy drawn before it.
TEST(ModelSharing, CopiesKeepTheirOwnColourAndSolidity)
{
	GlTestContext context{32, 32};
	TempFolder folder;
	const std::string path = folder.write("quad.data", quadAt(-1));
	TriangleObject blue(nullptr, path.c_str());
	TriangleObject red(nullptr, path.c_str());
	ASSERT_EQ(blue.model, red.model);
	blue.color = 3;
	blue.solidity = 2;
	for (int round = 0; round < 2; round++) {
		for (TriangleObject* copy : {&blue, &red}) {
			copy->DoDrawing(false);
			float diffuse[4];
			glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
			const bool isBlue = copy == &blue;
			EXPECT_FLOAT_EQ(diffuse[2], materials[isBlue ? 3 : 4][5]);
			EXPECT_FLOAT_EQ(diffuse[3], isBlue ? 0.6f : 1.0f);
			EXPECT_EQ(bool(glIsEnabled(GL_BLEND)), isBlue);
		}
	}
}

} // namespace
