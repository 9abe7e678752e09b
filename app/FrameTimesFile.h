// FrameTimesFile: a benchmark's every frame time, written as CSV for
// scripts and graphs: a header, then one line a frame with its number, the
// time its swap returned and the interval since the swap before, both in
// microseconds on the monotonic clock. The file is written whole or not at
// all: into a temporary file in the target's folder, renamed into place once
// it is complete, so a failed write leaves any older file as it was and no
// part of the new one.
#ifndef WHORLEX_FRAMETIMESFILE_H
#define WHORLEX_FRAMETIMESFILE_H

#include <SupportDefs.h>

#include <string>
#include <vector>

class FrameTimesFile
{
public:
	// swapTimes as FrameStatistics takes them: n swaps make n - 1 frames.
	// False, with the reason, when the file could not be written.
	static bool Write(const std::string& path, const std::vector<bigtime_t>& swapTimes,
	                  std::string* reason);
	// Asked before a run, so a target that cannot be written is told at
	// once: its folder exists and takes new files, and the target is a
	// regular file or none. False, with the reason, otherwise.
	static bool CanWrite(const std::string& path, std::string* reason);
};

#endif
