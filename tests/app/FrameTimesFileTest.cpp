// FrameTimesFileTest: the CSV of frame times, and a file written whole or
// not at all: every way the write fails leaves the older file as it was and
// nothing else in its folder.
#include "FrameTimesFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/resource.h>

namespace {

std::string contentOf(const std::string& path)
{
	std::ifstream file(path);
	std::stringstream content;
	content << file.rdbuf();
	return content.str();
}

size_t filesIn(const std::string& folder)
{
	size_t count = 0;
	for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
		count++;
	return count;
}

TEST(FrameTimesFile, WritesAFrameALineAndReplacesAnOlderFile)
{
	TempFolder folder;
	const std::string path = folder.write("times.csv", "older\n");
	std::string reason;
	ASSERT_TRUE(FrameTimesFile::Write(path, {1000, 3000, 3500, 7500}, &reason)) << reason;
	EXPECT_EQ(contentOf(path), "frame,swap_us,interval_us\n"
	                           "1,3000,2000\n"
	                           "2,3500,500\n"
	                           "3,7500,4000\n");
	EXPECT_EQ(filesIn(folder.path()), 1u);
}

// A rename onto a folder fails once the whole file is written; a folder
// that is not there fails before anything is.
TEST(FrameTimesFile, AFailedWriteLeavesNothingBehind)
{
	TempFolder folder;
	std::filesystem::create_directory(folder.path() + "/taken");
	std::string reason;
	EXPECT_FALSE(FrameTimesFile::Write(folder.path() + "/taken", {1, 2, 3}, &reason));
	EXPECT_NE(reason, "");
	EXPECT_TRUE(std::filesystem::is_directory(folder.path() + "/taken"));
	EXPECT_EQ(filesIn(folder.path()), 1u);
	EXPECT_FALSE(FrameTimesFile::Write(folder.path() + "/missing/times.csv", {1, 2}, &reason));
	EXPECT_EQ(reason, "No such file or directory");
}

// Ends the process: 0 when the write failed, as it must.
[[noreturn]] void writeWithLittleRoom(const std::string& path, const std::vector<bigtime_t>& swaps)
{
	std::signal(SIGXFSZ, SIG_IGN);
	const rlimit limit{4096, 4096};
	setrlimit(RLIMIT_FSIZE, &limit);
	std::string reason;
	const bool written = FrameTimesFile::Write(path, swaps, &reason);
	std::fprintf(stderr, "%s", reason.c_str());
	std::exit(written ? 1 : 0);
}

// Before the run: a folder that is not there, a target that is no regular
// file; a new file, and an older one to replace, are fine.
TEST(FrameTimesFile, TellsBeforeTheRunWhetherTheTargetCanBeWritten)
{
	TempFolder folder;
	const std::string older = folder.write("times.csv", "older\n");
	std::filesystem::create_directory(folder.path() + "/taken");
	const struct
	{
		std::string path;
		const char* reason; // "" when it can be written
	} cases[] = {
	    {older, ""},
	    {folder.path() + "/new.csv", ""},
	    {folder.path() + "/missing/times.csv", "No such file or directory"},
	    {folder.path() + "/taken", "not a regular file"},
	    {"/dev/null", "not a regular file"},
	};
	for (const auto& row : cases) {
		SCOPED_TRACE(row.path);
		std::string reason;
		EXPECT_EQ(FrameTimesFile::CanWrite(row.path, &reason), row.reason[0] == '\0');
		EXPECT_EQ(reason, row.reason);
	}
}

// A disk that fills in the middle: the process may write no more than a
// few kilobytes, far less than a long run's lines.
TEST(FrameTimesFile, AFullDiskKeepsTheOlderFileWhole)
{
	TempFolder folder;
	const std::string path = folder.write("times.csv", "older\n");
	std::vector<bigtime_t> swaps;
	for (bigtime_t time = 0; time < 100000000; time += 1000)
		swaps.push_back(time);
	EXPECT_EXIT(writeWithLittleRoom(path, swaps), testing::ExitedWithCode(0), "File too large");
	EXPECT_EQ(contentOf(path), "older\n");
	EXPECT_EQ(filesIn(folder.path()), 1u);
}

} // namespace
