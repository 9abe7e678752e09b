// PictureFile: see PictureFile.h. Names go to the system as the bytes they
// came as: Qt's file classes take a QString, whose conversion turns a name
// that is no UTF-8 into another name ("\xff.png" became "\uFFFD.png"), so the
// file itself is written with the system's calls and only the encoding is
// Qt's.
#include "PictureFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BPrivate {

namespace {

status_t Refuse(std::string* reason, const std::string& why)
{
	if (reason != nullptr)
		*reason = why;
	return B_ERROR;
}

status_t RefuseErrno(std::string* reason, int error)
{
	return Refuse(reason, std::strerror(error));
}

std::string FolderOf(const std::string& path)
{
	const size_t slash = path.rfind('/');
	if (slash == std::string::npos)
		return ".";
	return slash == 0 ? "/" : path.substr(0, slash);
}

// Where the picture really goes: the file a link names is replaced, not the
// link.
status_t Resolve(const char* path, std::string* target, std::string* reason)
{
	struct stat status;
	if (stat(path, &status) == 0) {
		if (!S_ISREG(status.st_mode))
			return Refuse(reason, "it is not a regular file");
		// The rename could replace a file its owner made read-only: it is
		// refused, as a write to it would be.
		if (access(path, W_OK) != 0)
			return RefuseErrno(reason, errno);
		char real[PATH_MAX];
		if (realpath(path, real) == nullptr)
			return RefuseErrno(reason, errno);
		*target = real;
	} else if (errno != ENOENT) {
		return RefuseErrno(reason, errno);
	} else if (lstat(path, &status) == 0) {
		return Refuse(reason, "it is a link to nothing");
	} else {
		*target = path;
	}
	const std::string folder = FolderOf(*target);
	if (stat(folder.c_str(), &status) != 0)
		return RefuseErrno(reason, errno);
	if (!S_ISDIR(status.st_mode))
		return RefuseErrno(reason, ENOTDIR);
	if (access(folder.c_str(), W_OK | X_OK) != 0)
		return RefuseErrno(reason, errno);
	return B_OK;
}

// errno says why not.
bool WriteAll(int file, const QByteArray& bytes)
{
	const char* at = bytes.constData();
	size_t left = size_t(bytes.size());
	while (left > 0) {
		const ssize_t wrote = write(file, at, left);
		if (wrote < 0 && errno == EINTR)
			continue;
		if (wrote == 0)
			errno = ENOSPC;
		if (wrote <= 0)
			return false;
		at += wrote;
		left -= size_t(wrote);
	}
	return true;
}

// The new file beside the target, hidden and named after it, so that one a
// crash left behind says what it was. It is made with the mode any new file
// gets (the umask applies); a picture replaced keeps its own mode.
int CreateBeside(const std::string& target, std::string* temporary)
{
	const size_t slash = target.rfind('/');
	const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
	const std::string stem = FolderOf(target) + "/." + base + "." + std::to_string(getpid());
	for (int attempt = 0; attempt < 100; attempt++) {
		*temporary = stem + "." + std::to_string(attempt);
		const int file = open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
		if (file >= 0 || errno != EEXIST)
			return file;
	}
	return -1;
}

status_t WriteBeside(const std::string& target, const QByteArray& png, std::string* reason)
{
	std::string temporary;
	const int file = CreateBeside(target, &temporary);
	if (file < 0)
		return RefuseErrno(reason, errno);
	int error = 0;
	struct stat old;
	if (!WriteAll(file, png) ||
	    (stat(target.c_str(), &old) == 0 && fchmod(file, old.st_mode & 07777) != 0) ||
	    fsync(file) != 0)
		error = errno;
	if (close(file) != 0 && error == 0)
		error = errno;
	if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0)
		error = errno;
	if (error == 0)
		return B_OK;
	unlink(temporary.c_str());
	return RefuseErrno(reason, error);
}

} // namespace

status_t PictureFile::Check(const char* path, std::string* reason)
{
	std::string target;
	return Resolve(path, &target, reason);
}

status_t PictureFile::Write(const char* path, const QImage& image, std::string* reason)
{
	std::string target;
	if (Resolve(path, &target, reason) != B_OK)
		return B_ERROR;
	QByteArray png;
	QBuffer buffer(&png);
	buffer.open(QIODevice::WriteOnly);
	QImageWriter writer(&buffer, "png");
	if (!writer.write(image))
		return Refuse(reason, writer.errorString().toStdString());
	return WriteBeside(target, png, reason);
}

} // namespace BPrivate
