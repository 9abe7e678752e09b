// PictureFile: writes a picture to a file as a PNG so that the file is either
// the whole new picture or left as it was: the PNG goes to a new file beside
// the target, which is then renamed onto it. A failed write (a full disk)
// leaves no part of a picture behind. It never opens the target itself, so a
// FIFO or a device put there cannot block it, and it keeps the file's name
// byte for byte: names are no text to it.
#ifndef _KIT_PICTURE_FILE_H
#define _KIT_PICTURE_FILE_H

#include <SupportDefs.h>

#include <string>

class QImage;

namespace BPrivate {

class PictureFile
{
public:
	// Whether a picture could be written to path now: what is there already
	// is a regular file (or a link to one) that may be written, and its
	// folder exists and may be written in. B_ERROR with the reason otherwise.
	static status_t Check(const char* path, std::string* reason);
	// Checks, then writes; B_ERROR with the reason when nothing was written.
	static status_t Write(const char* path, const QImage& image, std::string* reason);
};

} // namespace BPrivate

#endif
