// FrameTimesFile: see FrameTimesFile.h. The temporary file is made by
// mkstemp beside the target (a rename never crosses file systems), given the
// mode a new file would have, and flushed to the disk before the rename.
#include "FrameTimesFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t NewFileMode()
{
	const mode_t mask = umask(0);
	umask(mask);
	return 0666 & ~mask;
}

// The error that failed a call; a stream that failed without one is an
// input/output error.
int Failure()
{
	return errno != 0 ? errno : EIO;
}

bool WriteLines(std::FILE* file, const std::vector<bigtime_t>& swapTimes)
{
	std::fputs("frame,swap_us,interval_us\n", file);
	for (size_t frame = 1; frame < swapTimes.size(); frame++)
		std::fprintf(file, "%zu,%lld,%lld\n", frame, static_cast<long long>(swapTimes[frame]),
		             static_cast<long long>(swapTimes[frame] - swapTimes[frame - 1]));
	return std::fflush(file) == 0 && !std::ferror(file) && fsync(fileno(file)) == 0;
}

} // namespace

bool FrameTimesFile::CanWrite(const std::string& path, std::string* reason)
{
	std::string folder = std::filesystem::path(path).parent_path();
	if (folder.empty())
		folder = ".";
	struct stat target = {};
	if (access(folder.c_str(), W_OK | X_OK) != 0) {
		*reason = std::strerror(errno);
		return false;
	}
	if (stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
		*reason = "not a regular file";
		return false;
	}
	return true;
}

bool FrameTimesFile::Write(const std::string& path, const std::vector<bigtime_t>& swapTimes,
                           std::string* reason)
{
	std::string temporary = path + ".XXXXXX";
	const int descriptor = mkstemp(temporary.data());
	if (descriptor < 0) {
		*reason = std::strerror(errno);
		return false;
	}
	std::FILE* file = fdopen(descriptor, "w");
	if (file == nullptr) {
		*reason = std::strerror(errno);
		close(descriptor);
		unlink(temporary.c_str());
		return false;
	}
	errno = 0;
	int error =
	    fchmod(descriptor, NewFileMode()) == 0 && WriteLines(file, swapTimes) ? 0 : Failure();
	if (std::fclose(file) != 0 && error == 0)
		error = Failure();
	if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0)
		error = Failure();
	if (error == 0)
		return true;
	*reason = std::strerror(error);
	unlink(temporary.c_str());
	return false;
}
