// swap-count: counts a program's swaps from outside. Preloaded into it
// (LD_PRELOAD), it stands in for glXSwapBuffers, which Qt's GLX integration
// calls directly, hands each call on to the real one and notes when it
// returned, on the clock of the kit's system_time (CLOCK_MONOTONIC, in
// microseconds). At exit the times go to the file SWAP_LOG names, one a line.
// It must never change what a swap does.
#include <GL/glx.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <vector>

#include <dlfcn.h>

namespace {

using SwapBuffers = void (*)(Display*, GLXDrawable);

struct SwapTimes
{
	std::mutex mutex; // guards times; every swapping thread takes it
	std::vector<long long> times;

	~SwapTimes()
	{
		const char* path = std::getenv("SWAP_LOG");
		std::FILE* file = path != nullptr ? std::fopen(path, "w") : nullptr;
		if (file == nullptr)
			return;
		std::lock_guard lock(mutex);
		for (long long time : times)
			std::fprintf(file, "%lld\n", time);
		std::fclose(file);
	}
};

SwapTimes swapTimes;

} // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
	static const auto real = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
	real(display, drawable);
	timespec now{};
	clock_gettime(CLOCK_MONOTONIC, &now);
	std::lock_guard lock(swapTimes.mutex);
	swapTimes.times.push_back(now.tv_sec * 1000000LL + now.tv_nsec / 1000);
}
