// FindDirectory.h: where the installation keeps its files. B_SYSTEM_ETC_DIRECTORY
// is "<folder of the executable>/../etc", the same in the build tree and under an
// install prefix; a prefix of /usr maps to /etc.
#ifndef _FIND_DIRECTORY_H
#define _FIND_DIRECTORY_H

#include <SupportDefs.h>

#include <string>
#include <sys/types.h>

enum directory_which {
	B_SYSTEM_ETC_DIRECTORY = 1009,
};

// Writes the folder into path, always terminated and cut to length bytes.
// Answers B_BAD_VALUE for an unknown folder (path then holds "") and for an
// answer that had to be cut; a null path or a length below 1 is B_BAD_VALUE
// with nothing written. With createIt a missing folder is made only when its
// parent belongs to this user (never /etc); B_ENTRY_NOT_FOUND, with the path
// still written, when it could not be.
status_t find_directory(directory_which which, dev_t volume, bool createIt, char* path,
                        int32 length);

namespace BPrivate {

// The etc folder of an installation whose executable is exePath.
std::string etc_directory_for(const char* exePath);

// For tests only: from now on find_directory answers this path for
// B_SYSTEM_ETC_DIRECTORY (cut as usual); a null path makes it fail with
// B_ENTRY_NOT_FOUND and write "".
void set_etc_directory_for_tests(const char* path);
// For tests only: back to the executable's own etc folder.
void reset_etc_directory_for_tests();

} // namespace BPrivate

#endif
