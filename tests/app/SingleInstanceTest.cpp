// SingleInstanceTest: the kit's single-launch claim, on real local sockets in
// a runtime folder of the test's own. Every claim in here is made by this
// process, so a "later copy" is simply a second SingleInstance.
#include "SingleInstance.h"

#include "TempFolder.h"

#include <AppDefs.h>
#include <Application.h>

#include <gtest/gtest.h>

#include <link.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using BPrivate::SingleInstance;

const char kSignature[] = "application/x-vnd.Norvane-WhorlexTest";

// The kit loads what a first window needs (the OpenGL driver, the fonts) on
// threads of its own, beside the window: never for an application that has
// made none. Those libraries read the environment, which such a program may
// still be changing, as these tests do, with no thread of ours reading it.
TEST(ApplicationWithoutWindows, LoadsNoOpenGLDriver)
{
	// Long after a warm-up would have loaded it.
	std::this_thread::sleep_for(std::chrono::seconds(1));
	std::vector<std::string> drivers;
	dl_iterate_phdr(
	    [](dl_phdr_info* info, size_t, void* found) {
		    const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
		    if (name.find("_dri.so") != std::string::npos)
			    static_cast<std::vector<std::string>*>(found)->push_back(name);
		    return 0;
	    },
	    &drivers);
	EXPECT_TRUE(drivers.empty()) << "loaded: " << drivers.front();
}

// The environment that names a claim, put back after each test.
class ClaimEnvironment : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Save("DISPLAY", fDisplay);
		Save("WAYLAND_DISPLAY", fWayland);
		Save("XDG_RUNTIME_DIR", fRuntime);
		Save("XDG_ACTIVATION_TOKEN", fToken);
		std::string runtime = fFolder.path() + "/runtime";
		ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
		setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
		unsetenv("WAYLAND_DISPLAY");
		unsetenv("XDG_ACTIVATION_TOKEN");
		setenv("DISPLAY", ":71", 1);
	}

	void TearDown() override
	{
		Restore("DISPLAY", fDisplay);
		Restore("WAYLAND_DISPLAY", fWayland);
		Restore("XDG_RUNTIME_DIR", fRuntime);
		Restore("XDG_ACTIVATION_TOKEN", fToken);
	}

private:
	struct Saved
	{
		bool present = false;
		std::string value;
	};

	static void Save(const char* name, Saved& saved)
	{
		const char* value = std::getenv(name);
		saved.present = value != nullptr;
		saved.value = value != nullptr ? value : "";
	}

	static void Restore(const char* name, const Saved& saved)
	{
		if (saved.present)
			setenv(name, saved.value.c_str(), 1);
		else
			unsetenv(name);
	}

	TempFolder fFolder;
	Saved fDisplay;
	Saved fWayland;
	Saved fRuntime;
	Saved fToken;
};

// What a crashed copy leaves behind: a socket file that nobody listens on.
void leaveStaleSocket(const std::string& path)
{
	int fd = socket(AF_UNIX, SOCK_STREAM, 0);
	ASSERT_GE(fd, 0);
	sockaddr_un address = {};
	address.sun_family = AF_UNIX;
	ASSERT_LT(path.size(), sizeof(address.sun_path));
	std::memcpy(address.sun_path, path.c_str(), path.size());
	ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
	close(fd);
	struct stat status;
	ASSERT_EQ(stat(path.c_str(), &status), 0);
	ASSERT_TRUE(S_ISSOCK(status.st_mode));
}

// What a copy whose event loop has just ended does with a request: its
// server takes the connection, but nobody answers; it hangs up when the
// server goes, and the socket file goes with it. Listens before it returns.
std::thread hangUpOnce(const std::string& path)
{
	int listener = socket(AF_UNIX, SOCK_STREAM, 0);
	EXPECT_GE(listener, 0);
	sockaddr_un address = {};
	address.sun_family = AF_UNIX;
	std::memcpy(address.sun_path, path.c_str(), std::min(path.size(), sizeof(address.sun_path) - 1));
	EXPECT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
	EXPECT_EQ(listen(listener, 1), 0);
	return std::thread([listener, path] {
		int connection = accept(listener, nullptr, nullptr);
		char request[64];
		if (connection >= 0)
			(void)read(connection, request, sizeof request);
		close(connection);
		unlink(path.c_str());
		close(listener);
	});
}

using SingleInstanceClaim = ClaimEnvironment;

TEST_F(SingleInstanceClaim, FirstCopyWinsAndLaterCopiesStepAside)
{
	SingleInstance first(nullptr);
	ASSERT_TRUE(first.Claim(kSignature));
	SingleInstance second(nullptr);
	EXPECT_FALSE(second.Claim(kSignature));
	SingleInstance third(nullptr);
	EXPECT_FALSE(third.Claim(kSignature));
}

TEST_F(SingleInstanceClaim, NameIsFreeAgainOnceTheHolderHasGone)
{
	{
		SingleInstance first(nullptr);
		ASSERT_TRUE(first.Claim(kSignature));
	}
	SingleInstance next(nullptr);
	EXPECT_TRUE(next.Claim(kSignature));
}

TEST_F(SingleInstanceClaim, StaleSocketOfACrashedCopyNeverBlocksAStart)
{
	leaveStaleSocket(SingleInstance::NameFor(kSignature));
	SingleInstance first(nullptr);
	ASSERT_TRUE(first.Claim(kSignature));
	// It really listens now: a later copy finds it.
	SingleInstance second(nullptr);
	EXPECT_FALSE(second.Claim(kSignature));
}

TEST_F(SingleInstanceClaim, OtherSignaturesAreOtherPrograms)
{
	SingleInstance first(nullptr);
	ASSERT_TRUE(first.Claim(kSignature));
	SingleInstance other(nullptr);
	EXPECT_TRUE(other.Claim("application/x-vnd.Norvane-SomethingElse"));
}

TEST_F(SingleInstanceClaim, NameLivesInTheUsersRuntimeFolder)
{
	std::string runtime = std::getenv("XDG_RUNTIME_DIR");
	std::string name = SingleInstance::NameFor(kSignature);
	EXPECT_EQ(name.rfind(runtime + "/", 0), 0u) << name;
	EXPECT_EQ(name.find('/', runtime.size() + 1), std::string::npos) << name;
}

struct DisplayPair
{
	const char* label;
	const char* x11First;
	const char* waylandFirst;
	const char* x11Second;
	const char* waylandSecond;
	bool sameDisplay;
};

const DisplayPair kDisplayPairs[] = {
    {"two X servers", ":71", nullptr, ":72", nullptr, false},
    {"two screens of one X server", ":71.0", nullptr, ":71.1", nullptr, true},
    {"a screen and its server", ":71", nullptr, ":71.0", nullptr, true},
    {"a remote and a local server", "otherhost:71", nullptr, ":71", nullptr, false},
    {"two Wayland sessions", ":0", "wayland-0", ":0", "wayland-1", false},
    {"one Wayland session", ":0", "wayland-0", ":0", "wayland-0", true},
};

class SingleInstanceDisplays : public ClaimEnvironment,
                               public ::testing::WithParamInterface<DisplayPair>
{
protected:
	static void Use(const char* x11, const char* wayland)
	{
		setenv("DISPLAY", x11, 1);
		if (wayland != nullptr)
			setenv("WAYLAND_DISPLAY", wayland, 1);
		else
			unsetenv("WAYLAND_DISPLAY");
	}
};

TEST_P(SingleInstanceDisplays, CopiesOnOtherDisplaysRunSideBySide)
{
	const DisplayPair& pair = GetParam();
	Use(pair.x11First, pair.waylandFirst);
	SingleInstance first(nullptr);
	ASSERT_TRUE(first.Claim(kSignature));
	Use(pair.x11Second, pair.waylandSecond);
	SingleInstance second(nullptr);
	EXPECT_EQ(second.Claim(kSignature), !pair.sameDisplay);
}

INSTANTIATE_TEST_SUITE_P(Pairs, SingleInstanceDisplays, ::testing::ValuesIn(kDisplayPairs),
                         [](const auto& info) {
	                         std::string name = info.param.label;
	                         for (char& c : name) {
		                         if (!std::isalnum(static_cast<unsigned char>(c)))
			                         c = '_';
	                         }
	                         return name;
                         });

// The raise request reaches the first copy through the desktop's event loop,
// which BApplication::Run runs on this, the GUI thread, with the activation
// token the later copy was started with; one that is not a plain word is
// not handed on.
TEST_F(SingleInstanceClaim, LaterLaunchRaisesTheFirstCopyOnTheGuiThread)
{
	std::atomic<int> raises = 0;
	std::thread::id raisedOn;
	std::thread::id guiThread = std::this_thread::get_id();
	std::vector<std::string> tokens;
	SingleInstance first([&](const std::string& token) {
		raisedOn = std::this_thread::get_id();
		tokens.push_back(token);
		if (++raises == 3)
			be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	});
	ASSERT_TRUE(first.Claim(kSignature));
	for (const char* token : {"launcher-42", "two words\nraise", ""}) {
		setenv("XDG_ACTIVATION_TOKEN", token, 1);
		SingleInstance later(nullptr);
		ASSERT_FALSE(later.Claim(kSignature));
	}

	// Should the requests never arrive, the loop still ends.
	std::atomic<bool> stop = false;
	std::thread watchdog([&] {
		for (int tenth = 0; tenth < 100 && !stop; tenth++)
			std::this_thread::sleep_for(std::chrono::milliseconds(100));
		if (!stop)
			be_app->PostMessage(B_QUIT_REQUESTED);
	});
	be_app->Run();
	stop = true;
	watchdog.join();

	EXPECT_EQ(raises, 3);
	EXPECT_EQ(raisedOn, guiThread);
	EXPECT_EQ(tokens, (std::vector<std::string>{"launcher-42", "", ""}));
}

// A launch in the last moments of the first copy's quit, when it has no
// window left to bring back, must not be swallowed by it: the later copy
// waits for the first one to give the name up, then holds it itself.
TEST_F(SingleInstanceClaim, LaunchDuringTheFirstCopysQuitRunsOnceTheFirstHasGone)
{
	auto first = std::make_unique<SingleInstance>([](const std::string&) {
		be_app->PostMessage(B_QUIT_REQUESTED);
		return false;
	});
	ASSERT_TRUE(first->Claim(kSignature));
	std::atomic<int> claimed = -1;
	std::thread later([&] {
		SingleInstance copy(nullptr);
		claimed = copy.Claim(kSignature) ? 1 : 0;
	});
	// The first copy answers through the event loop, and gives its name up
	// once the loop has ended, as a quitting program does.
	be_app->Run();
	first.reset();
	later.join();
	EXPECT_EQ(claimed, 1);
}

// Hung up on without an answer, a later copy takes it that the first one is
// leaving, not that it raised its windows: it runs once the name is free.
TEST_F(SingleInstanceClaim, CopyThatHangsUpWithoutAnAnswerIsLeaving)
{
	std::thread first = hangUpOnce(SingleInstance::NameFor(kSignature));
	SingleInstance later(nullptr);
	EXPECT_TRUE(later.Claim(kSignature));
	first.join();
}

} // namespace

// The desktop's application object must exist before any claim: its event
// loop serves the first copy's socket.
int main(int argc, char** argv)
{
	::testing::InitGoogleTest(&argc, argv);
	BApplication application("application/x-vnd.Norvane-WhorlexTestRunner");
	return RUN_ALL_TESTS();
}
