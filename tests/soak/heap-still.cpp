// heap-still FILE SECONDS: reads the heap floor the program under a soak
// writes to FILE (WHORLEX_HEAP_REPORT) once a second, for SECONDS or twice as
// long, and judges whether it grew (see StillHeap.h). Prints the floor's rise
// in kB and exits with 0; with 1 when the heap grew and stayed, saying so; with
// 2 when FILE holds no heap size.
#include "StillHeap.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

bool readBytes(const char* path, uint64_t* bytes)
{
	std::ifstream file(path);
	std::string text;
	if (!std::getline(file, text))
		return false;
	const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *bytes);
	return error == std::errc() && end == text.data() + text.size();
}

uint64_t megabytes(uint64_t bytes)
{
	return bytes / (1024 * 1024);
}

} // namespace

int main(int argc, char** argv)
{
	int seconds = 0;
	if (argc != 3 ||
	    std::from_chars(argv[2], argv[2] + std::char_traits<char>::length(argv[2]), seconds).ec !=
	        std::errc() ||
	    seconds < 2) {
		std::fprintf(stderr, "usage: heap-still FILE SECONDS (at least 2)\n");
		return 2;
	}
	StillHeap heap(seconds);
	while (!heap.Decided()) {
		std::this_thread::sleep_for(std::chrono::seconds(1));
		uint64_t bytes = 0;
		if (!readBytes(argv[1], &bytes)) {
			std::printf("no heap size in %s\n", argv[1]);
			return 2;
		}
		heap.Add(bytes);
	}
	if (heap.Grew()) {
		std::printf("with no input the heap grew from %llu MB to %llu MB and stayed\n",
		            static_cast<unsigned long long>(megabytes(heap.Early())),
		            static_cast<unsigned long long>(megabytes(heap.Late())));
		return 1;
	}
	std::printf("%lld\n", static_cast<long long>(heap.Growth() / 1024));
	return 0;
}
