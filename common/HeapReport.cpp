// HeapReport: for soak runs only. With WHORLEX_HEAP_REPORT naming a file, a
// thread of its own writes there, once a second, the bytes the program holds
// on the heap, so a soak can tell a leak from resident memory that the
// allocator keeps after a free (which is most of what RSS shows). Without the
// variable nothing starts. Linked into the program itself, so that it runs
// before main whatever the program's code calls.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count; GCC ships no header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// AddressSanitizer has an allocator of its own, which mallinfo2 never sees.
size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
	return __sanitizer_get_current_allocated_bytes();
#else
	const struct mallinfo2 info = mallinfo2();
	return info.uordblks + info.hblkhd;
#endif
}

// Written whole under another name and renamed, so a reader never sees half
// a number.
void report(const std::string& path)
{
	const std::string partial = path + ".partial";
	for (;;) {
		if (std::FILE* file = std::fopen(partial.c_str(), "w")) {
			std::fprintf(file, "%zu\n", heapInUse());
			std::fclose(file);
			std::rename(partial.c_str(), path.c_str());
		}
		std::this_thread::sleep_for(std::chrono::seconds(1));
	}
}

const bool started = [] {
	const char* path = std::getenv("WHORLEX_HEAP_REPORT");
	if (path == nullptr || *path == '\0')
		return false;
	// It runs until the process ends and shares nothing with the program.
	std::thread(report, std::string(path)).detach();
	return true;
}();

} // namespace
