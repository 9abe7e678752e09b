// make-quentle: writes the program's model, the spiral shell, to the file named
// by its one argument. Run at build time; it reads nothing.
#include <cstdio>

#include "ShellModel.h"

int main(int argc, char** argv)
{
	if (argc != 2) {
		std::fprintf(stderr, "usage: make-quentle OUTPUT\n");
		return 2;
	}
	std::FILE* file = std::fopen(argv[1], "w");
	if (file == nullptr) {
		std::perror(argv[1]);
		return 1;
	}
	ShellModel::quentle().write(file);
	if (std::fclose(file) != 0) {
		std::perror(argv[1]);
		return 1;
	}
	return 0;
}
