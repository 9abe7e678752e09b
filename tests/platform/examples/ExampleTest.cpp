// The example program as a person would use it: it shows its turning
// triangle, and File > Quit ends it with status 0.
#include "DesktopTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kBackground{0, 0, 76};

pid_t Start(const std::string& program)
{
	pid_t child = fork();
	if (child == 0) {
		execl(program.c_str(), program.c_str(), nullptr);
		_exit(127);
	}
	return child;
}

// The exit status, or -1 while it runs on after the timeout.
int WaitForExit(pid_t child, double seconds)
{
	int status = -1;
	bool ended = WaitFor([&] { return waitpid(child, &status, WNOHANG) == child; }, seconds);
	return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ExampleTest, ShowsItsTriangleAndQuitsFromItsMenu)
{
	const char* binaryDir = std::getenv("WHORLEX_BINARY_DIR");
	ASSERT_NE(binaryDir, nullptr) << "run by CTest, which names the build folder";
	pid_t child = Start(std::string(binaryDir) + "/bin/turning-triangle");
	ASSERT_GT(child, 0);

	// The window's content is (5, 25)-(300, 315), the menu bar on top; the
	// triangle turns about the view's centre, which it always covers.
	Rgb centre = WaitForColor(152, 180, kYellow);
	EXPECT_EQ(centre, kYellow) << Describe(centre);
	ScreenShot shot = ScreenShot::Take();
	EXPECT_EQ(shot.At(8, 312), kBackground) << Describe(shot.At(8, 312));
	EXPECT_GT(shot.Count(5, 50, 300, 315, kYellow), 5000);

	Xdo("mousemove 22 34 click 1");
	WaitFor([] { return ScreenShot::Take().At(30, 60) != kBackground; });
	Xdo("key Down Return");
	int status = WaitForExit(child, 10);
	if (status < 0)
		kill(child, SIGKILL);
	EXPECT_EQ(status, 0);
}

} // namespace
