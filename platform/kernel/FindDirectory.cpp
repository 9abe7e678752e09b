// find_directory: the installation's folders, found from where the running
// executable lives, never from the current folder. It never creates /etc, nor
// anything under a folder that belongs to someone else.
#include <FindDirectory.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// What tests put in place of the executable's own etc folder.
struct EtcOverride
{
	// Guards active and path; held only to read or write them.
	std::mutex mutex;
	bool active = false;
	std::optional<std::string> path;
};

EtcOverride& Override()
{
	static auto* override = new EtcOverride;
	return *override;
}

std::optional<std::string> EtcDirectory()
{
	{
		EtcOverride& override = Override();
		std::lock_guard lock(override.mutex);
		if (override.active)
			return override.path;
	}
	std::error_code error;
	fs::path executable = fs::read_symlink("/proc/self/exe", error);
	if (error)
		return std::nullopt;
	return BPrivate::etc_directory_for(executable.c_str());
}

// False when the answer did not fit and was cut.
bool CopyTerminated(const std::string& answer, char* path, int32 length)
{
	size_t kept = std::min(answer.size(), static_cast<size_t>(length) - 1);
	std::memcpy(path, answer.data(), kept);
	path[kept] = '\0';
	return kept == answer.size();
}

bool OwnedFolder(const fs::path& folder)
{
	struct stat info;
	return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid();
}

status_t MakeFolder(const std::string& folder)
{
	struct stat info;
	if (stat(folder.c_str(), &info) == 0)
		return S_ISDIR(info.st_mode) ? B_OK : B_ENTRY_NOT_FOUND;
	if (fs::path(folder) == "/etc" || !OwnedFolder(fs::path(folder).parent_path()))
		return B_ENTRY_NOT_FOUND;
	return mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST ? B_OK : B_ENTRY_NOT_FOUND;
}

} // namespace

status_t find_directory(directory_which which, dev_t, bool createIt, char* path, int32 length)
{
	if (path == nullptr || length < 1)
		return B_BAD_VALUE;
	path[0] = '\0';
	if (which != B_SYSTEM_ETC_DIRECTORY)
		return B_BAD_VALUE;
	std::optional<std::string> folder = EtcDirectory();
	if (!folder)
		return B_ENTRY_NOT_FOUND;
	if (!CopyTerminated(*folder, path, length))
		return B_BAD_VALUE;
	return createIt ? MakeFolder(*folder) : B_OK;
}

namespace BPrivate {

std::string etc_directory_for(const char* exePath)
{
	if (exePath == nullptr)
		return "";
	fs::path etc = (fs::path(exePath).parent_path() / ".." / "etc").lexically_normal();
	// GNUInstallDirs keeps the configuration of a /usr installation in /etc.
	if (etc == "/usr/etc")
		return "/etc";
	return etc.string();
}

void set_etc_directory_for_tests(const char* path)
{
	EtcOverride& override = Override();
	std::lock_guard lock(override.mutex);
	override.active = true;
	override.path = path != nullptr ? std::optional<std::string>(path) : std::nullopt;
}

void reset_etc_directory_for_tests()
{
	EtcOverride& override = Override();
	std::lock_guard lock(override.mutex);
	override.active = false;
	override.path.reset();
}

} // namespace BPrivate
