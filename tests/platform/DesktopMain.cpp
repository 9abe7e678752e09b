// The entry of the desktop test programs. They click, type and take
// screenshots, so each runs on a virtual display of its own, where no other
// test's window can get in the way: the program starts itself again under
// scripts/with-xvfb.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr char kOwnDisplay[] = "WHORLEX_OWN_DISPLAY";

void RestartOnOwnDisplay(int argc, char** argv)
{
	setenv(kOwnDisplay, "1", 1);
	std::string script = std::string(WHORLEX_SOURCE_DIR) + "/scripts/with-xvfb";
	std::vector<char*> arguments{const_cast<char*>(script.c_str())};
	for (int i = 0; i < argc; i++)
		arguments.push_back(argv[i]);
	arguments.push_back(nullptr);
	execv(script.c_str(), arguments.data());
	std::perror(script.c_str());
	std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
	if (std::getenv(kOwnDisplay) == nullptr)
		RestartOnOwnDisplay(argc, argv);
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
