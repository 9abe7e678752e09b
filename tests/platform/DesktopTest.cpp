// DesktopTest: see DesktopTest.h.
#include "DesktopTest.h"

#include <AppDefs.h>
#include <Application.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// Cleared at the start of each run and set once Run is back; atomic, since other threads may ask
// while the main thread writes it.
std::atomic<bool> sRunReturned{false};

} // namespace

bool ApplicationRunReturned()
{
	return sRunReturned;
}

void RunWithApplication(const std::function<void()>& body)
{
	RunWithApplication([] { return new BApplication("application/x-vnd.Whorlex-KitTest"); }, body);
}

void RunWithApplication(const std::function<BApplication*()>& makeApplication,
                        const std::function<void()>& body)
{
	sRunReturned = false;
	BApplication* application = makeApplication();
	std::mutex mutex; // guards returned
	std::condition_variable changed;
	bool returned = false;
	std::thread driver([&] {
		body();
		// A failed ASSERT in the body only returns from the body, so the quit request is still
		// posted.
		application->PostMessage(B_QUIT_REQUESTED);
		std::unique_lock lock(mutex);
		// The predicate covers a Run that returned before this wait began, when the notification
		// finds nobody waiting.
		if (!changed.wait_for(lock, std::chrono::seconds(30), [&] { return returned; })) {
			std::fprintf(stderr, "the application's Run did not return after quitting\n");
			// The main thread is still inside Run, so the process ends here without unwinding or
			// running destructors.
			std::_Exit(1);
		}
	});
	application->Run();
	sRunReturned = true;
	{
		std::lock_guard lock(mutex);
		returned = true;
	}
	changed.notify_one();
	// The driver uses the application and this function's locals by reference, so it must end
	// before they go.
	driver.join();
	delete application;
}

bool WaitFor(const std::function<bool()>& condition, double seconds)
{
	auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
	while (!condition()) {
		// Checked only after the condition failed, so even a timeout of 0 tests it once.
		if (std::chrono::steady_clock::now() > deadline)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	return true;
}

void Xdo(const std::string& arguments)
{
	std::string command = "xdotool " + arguments;
	EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

Rgb WaitForColor(int x, int y, Rgb color, double seconds)
{
	Rgb seen{};
	WaitFor(
	    [&] {
		    seen = ScreenShot::Take().At(x, y);
		    return seen == color;
	    },
	    seconds);
	// After a timeout this is the last wrong colour, which the caller can compare and print.
	return seen;
}
