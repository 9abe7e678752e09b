// TempFolder: a folder of its own under the system's temporary folder for the
// files one test writes, removed with everything in it at the end.
#ifndef WHORLEX_TEMPFOLDER_H
#define WHORLEX_TEMPFOLDER_H

#include <string>

class TempFolder
{
public:
	TempFolder();
	~TempFolder();
	TempFolder(const TempFolder&) = delete;
	TempFolder& operator=(const TempFolder&) = delete;

	const std::string& path() const { return fPath; }

	// Writes content to the file name in the folder and answers its path.
	std::string write(const std::string& name, const std::string& content) const;

private:
	std::string fPath;
};

#endif
