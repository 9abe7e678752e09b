// TempFolder: see TempFolder.h.
#include "TempFolder.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <stdlib.h>

TempFolder::TempFolder()
{
	std::string pattern = (std::filesystem::temp_directory_path() / "whorlex-test-XXXXXX").string();
	// mkdtemp creates the folder and replaces the X's in place, so pattern then holds the real
	// path.
	if (mkdtemp(pattern.data()) == nullptr)
		throw std::runtime_error("cannot make a temporary folder");
	fPath = pattern;
}

TempFolder::~TempFolder()
{
	std::error_code ignored;
	// The overload with an error code reports failure without throwing, since an exception leaving
	// a destructor would end the program.
	std::filesystem::remove_all(fPath, ignored);
}

std::string TempFolder::write(const std::string& name, const std::string& content) const
{
	const std::string file = fPath + "/" + name;
	std::ofstream out(file, std::ios::binary);
	out << content;
	if (!out)
		throw std::runtime_error("cannot write " + file);
	return file;
}
