// ArgvTest: the application gets the arguments the process was started with
// through ArgvReceived, on its own thread, once, before ReadyToRun; a process
// started without arguments gets no call. The suite runs twice (see
// CMakeLists.txt), with and without arguments, and each run checks against
// the process's own command line.
#include "DesktopTest.h"

#include <Application.h>
#include <OS.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace {

// As the kernel keeps them: each argument ends with a zero byte.
std::vector<std::string> CommandLine()
{
	std::ifstream file("/proc/self/cmdline", std::ios::binary);
	std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
	std::vector<std::string> arguments;
	for (size_t start = 0; start < all.size();) {
		size_t end = all.find('\0', start);
		arguments.push_back(all.substr(start, end - start));
		start = end + 1;
	}
	return arguments;
}

struct Seen
{
	std::mutex mutex; // guards all of it: the application's thread writes, the test reads
	int calls = 0;
	std::vector<std::string> arguments;
	bool beforeReadyToRun = false;
	bool onApplicationThread = false;
	bool argvTerminated = false;
};

class ArgvApp : public BApplication
{
public:
	explicit ArgvApp(Seen* seen) : BApplication("application/x-vnd.Whorlex-KitTest"), fSeen(seen) {}

	void ArgvReceived(int32 argc, char** argv) override
	{
		std::lock_guard lock(fSeen->mutex);
		fSeen->calls++;
		fSeen->arguments.assign(argv, argv + argc);
		fSeen->argvTerminated = argv[argc] == nullptr;
		fSeen->beforeReadyToRun = !ready;
		fSeen->onApplicationThread = find_thread(nullptr) == Thread();
	}

	void ReadyToRun() override { ready = true; }

	std::atomic<bool> ready{false};

private:
	Seen* fSeen;
};

TEST(ArgvReceived, HandsOverTheProcessArgumentsBeforeReadyToRun)
{
	Seen seen;
	ArgvApp* app = nullptr;
	RunWithApplication([&] { return app = new ArgvApp(&seen); },
	                   [&] { ASSERT_TRUE(WaitFor([&] { return app->ready.load(); })); });
	const std::vector<std::string> process = CommandLine();
	std::lock_guard lock(seen.mutex);
	if (process.size() <= 1) {
		EXPECT_EQ(seen.calls, 0);
		return;
	}
	EXPECT_EQ(seen.calls, 1);
	EXPECT_EQ(seen.arguments, process);
	EXPECT_TRUE(seen.argvTerminated);
	EXPECT_TRUE(seen.beforeReadyToRun);
	EXPECT_TRUE(seen.onApplicationThread);
}

} // namespace
