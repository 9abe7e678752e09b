// HeapReport: for soak runs only. With WHORLEX_HEAP_REPORT naming a file, a
// thread of its own writes there, once a second, the least heap in use it saw
// in that second (read every 10 ms): the floor between frames, without the
// renderer's temporaries of the frame in flight, which come and go by
// megabytes. A soak tells a leak by that floor rising, where resident memory
// would mislead (the allocator keeps what was freed). Without the variable
// nothing starts. Linked into the program itself, so that it runs before
// main whatever the program's code calls.
#include <malloc.h>

#include <algorithm>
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
		size_t least = heapInUse();
		for (int i = 0; i < 100; i++) {
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
			least = std::min(least, heapInUse());
		}
		if (std::FILE* file = std::fopen(partial.c_str(), "w")) {
			std::fprintf(file, "%zu\n", least);
			std::fclose(file);
			std::rename(partial.c_str(), path.c_str());
		}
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
