// find_directory: the installation's etc folder from the executable's place,
// the buffer rules, folder creation, and the seam that tests use.
#include <FindDirectory.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Checks how an executable's path becomes its etc folder, first through the pure path function and
// then through find_directory itself. Most find_directory tests swap in a known folder with
// set_etc_directory_for_tests, call the function on a prefilled buffer, and compare both the
// status and the bytes left behind. That override outlives the call that sets it, so the fixtures
// built on FindEtc clear it in TearDown, and FindEtcCreate also removes its scratch folder.
struct ExeCase
{
	const char* executable;
	const char* etc;
};

void PrintTo(const ExeCase& test, std::ostream* out)
{
	*out << test.executable;
}

class EtcDirectoryFor : public testing::TestWithParam<ExeCase>
{
};

TEST_P(EtcDirectoryFor, IsTheSiblingEtcOfTheExecutablesFolder)
{
	EXPECT_EQ(BPrivate::etc_directory_for(GetParam().executable), GetParam().etc);
}

// The answer is the parent of the executable's folder plus etc: /opt/w/bin gives /opt/w/etc.
// Dot-dot parts are resolved first, so /x/bin/../bin becomes /x/bin and yields /x/etc. For
// /whorlex the folder is the root, which is its own parent.
INSTANTIATE_TEST_SUITE_P(FindDirectory, EtcDirectoryFor,
                         testing::Values(ExeCase{"/usr/bin/whorlex", "/etc"},
                                         ExeCase{"/usr/local/bin/whorlex", "/usr/local/etc"},
                                         ExeCase{"/opt/w/bin/whorlex", "/opt/w/etc"},
                                         ExeCase{"/x/build/bin/whorlex", "/x/build/etc"},
                                         ExeCase{"/x/bin/../bin/whorlex", "/x/etc"},
                                         ExeCase{"/whorlex", "/etc"}));

class FindEtc : public testing::Test
{
protected:
	void TearDown() override { BPrivate::reset_etc_directory_for_tests(); }
};

TEST_F(FindEtc, AnswersTheBuildTreesEtcForAProgramInItsBin)
{
	const char* binaryDir = std::getenv("WHORLEX_BINARY_DIR");
	if (binaryDir == nullptr)
		GTEST_SKIP() << "run through ctest, which says where the build tree is";
	char path[1024];
	ASSERT_EQ(find_directory(B_SYSTEM_ETC_DIRECTORY, -1, false, path, sizeof path), B_OK);
	// weakly_canonical resolves links yet accepts an etc folder that does not exist.
	EXPECT_EQ(fs::path(path), fs::weakly_canonical(fs::path(binaryDir) / "etc"));
}

struct CutCase
{
	// Size passed for the buffer, terminator included. "/some/etc" has 9 characters, so 10 is the
	// smallest length that succeeds, while 9 leaves room for "/some/et" alone.
	int32 length;
	const char* written;
	status_t status;
};

void PrintTo(const CutCase& test, std::ostream* out)
{
	*out << "length " << test.length;
}

// Takes WithParamInterface because FindEtc already derives from testing::Test; TestWithParam would
// bring in a second copy of that base.
class FindEtcCut : public FindEtc, public testing::WithParamInterface<CutCase>
{
};

TEST_P(FindEtcCut, AnswerIsTerminatedAndCutToTheBuffer)
{
	BPrivate::set_etc_directory_for_tests("/some/etc");
	char path[16];
	// The fill makes a stray write visible at path[length]. A case's length must stay at 15 or
	// below, or that check reads outside the array.
	std::memset(path, 'x', sizeof path);
	EXPECT_EQ(find_directory(B_SYSTEM_ETC_DIRECTORY, -1, false, path, GetParam().length),
	          GetParam().status);
	EXPECT_STREQ(path, GetParam().written);
	EXPECT_EQ(path[GetParam().length], 'x') << "wrote past the length it was given";
}

INSTANTIATE_TEST_SUITE_P(FindDirectory, FindEtcCut,
                         testing::Values(CutCase{10, "/some/etc", B_OK},
                                         CutCase{15, "/some/etc", B_OK},
                                         CutCase{9, "/some/et", B_BAD_VALUE},
                                         CutCase{2, "/", B_BAD_VALUE},
                                         CutCase{1, "", B_BAD_VALUE}));

TEST_F(FindEtc, NoBufferMeansNothingIsWritten)
{
	char path[8];
	std::memset(path, 'x', sizeof path);
	EXPECT_EQ(find_directory(B_SYSTEM_ETC_DIRECTORY, -1, false, path, 0), B_BAD_VALUE);
	EXPECT_EQ(find_directory(B_SYSTEM_ETC_DIRECTORY, -1, false, path, -4), B_BAD_VALUE);
	EXPECT_EQ(find_directory(B_SYSTEM_ETC_DIRECTORY, -1, false, nullptr, 8), B_BAD_VALUE);
	// Compared by size, since an untouched buffer holds no terminator.
	EXPECT_EQ(std::string(path, sizeof path), std::string(sizeof path, 'x'));
}

TEST_F(FindEtc, UnknownFolderIsEmptyAndBadValue)
{
	// The old text shows that a failing lookup still empties the buffer.
	char path[64] = "untouched";
	EXPECT_EQ(find_directory(static_cast<directory_which>(1000), -1, false, path, sizeof path),
	          B_BAD_VALUE);
	EXPECT_STREQ(path, "");
}

TEST_F(FindEtc, SeamWithoutAPathMakesItFail)
{
	BPrivate::set_etc_directory_for_tests(nullptr);
	char path[64] = "untouched";
	EXPECT_EQ(find_directory(B_SYSTEM_ETC_DIRECTORY, -1, false, path, sizeof path),
	          B_ENTRY_NOT_FOUND);
	EXPECT_STREQ(path, "");
}

TEST_F(FindEtc, ResetGoesBackToTheExecutablesFolder)
{
	char expected[1024];
	// The expected answer is asked for before the override, so the test holds wherever the
	// executable lies.
	ASSERT_EQ(find_directory(B_SYSTEM_ETC_DIRECTORY, -1, false, expected, sizeof expected), B_OK);
	BPrivate::set_etc_directory_for_tests("/elsewhere/etc");
	BPrivate::reset_etc_directory_for_tests();
	char path[1024];
	ASSERT_EQ(find_directory(B_SYSTEM_ETC_DIRECTORY, -1, false, path, sizeof path), B_OK);
	EXPECT_STREQ(path, expected);
}

class FindEtcCreate : public FindEtc
{
protected:
	void SetUp() override
	{
		// mkdtemp writes the final name over the X's, so this must be a writable array.
		char pattern[] = "/tmp/whorlex-etc-XXXXXX";
		ASSERT_NE(mkdtemp(pattern), nullptr);
		fOwned = pattern;
	}
	void TearDown() override
	{
		// This override hides the base version, which must still run to clear the etc folder.
		FindEtc::TearDown();
		fs::remove_all(fOwned);
	}

	status_t FindCreating(const fs::path& folder)
	{
		BPrivate::set_etc_directory_for_tests(folder.c_str());
		char path[1024];
		status_t status = find_directory(B_SYSTEM_ETC_DIRECTORY, -1, true, path, sizeof path);
		// Checked whatever the status: a failed creation still reports the path it tried.
		EXPECT_EQ(fs::path(path), folder);
		return status;
	}

	fs::path fOwned;
};

TEST_F(FindEtcCreate, MakesAMissingFolderInsideOneWeOwn)
{
	EXPECT_EQ(FindCreating(fOwned / "etc"), B_OK);
	EXPECT_TRUE(fs::is_directory(fOwned / "etc"));
	EXPECT_EQ(FindCreating(fOwned / "etc"), B_OK) << "an existing folder is fine";
}

TEST_F(FindEtcCreate, FailsWhereItMayNotCreate)
{
	EXPECT_EQ(FindCreating(fOwned / "missing" / "etc"), B_ENTRY_NOT_FOUND);
	// Only the last folder may be created; a missing parent is not made along the way.
	EXPECT_FALSE(fs::exists(fOwned / "missing"));
	std::FILE* file = std::fopen((fOwned / "plain").c_str(), "w");
	ASSERT_NE(file, nullptr);
	std::fclose(file);
	EXPECT_EQ(FindCreating(fOwned / "plain"), B_ENTRY_NOT_FOUND) << "a file is not a folder";
}

} // namespace
