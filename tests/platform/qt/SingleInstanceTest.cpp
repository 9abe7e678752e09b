// SingleInstanceTest: the kit's single-launch claim, on real local sockets in
// a runtime folder of the test's own. Every claim in here is made by this
// process, so a "later copy" is simply a second SingleInstance.
#include "SingleInstance.h"
#include "RaiseRequest.h"

#include "TempFolder.h"

#include <AppDefs.h>
#include <Application.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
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
		Save("TMPDIR", fTemporary);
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
		Restore("TMPDIR", fTemporary);
	}

	// A temporary folder of the test's own, in which a program without
	// XDG_RUNTIME_DIR makes its claim.
	std::string WithoutRuntimeFolder()
	{
		unsetenv("XDG_RUNTIME_DIR");
		const std::string temporary = fFolder.path() + "/tmp";
		mkdir(temporary.c_str(), 01777);
		setenv("TMPDIR", temporary.c_str(), 1);
		return temporary;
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
	Saved fTemporary;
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
	std::memcpy(address.sun_path, path.c_str(),
	            std::min(path.size(), sizeof(address.sun_path) - 1));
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
// The tests that serve requests through the desktop's event loop, which runs
// once in a process (BApplication::Run): each runs in a process of its own.
using SingleInstanceServing = ClaimEnvironment;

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
// token the later copy was started with; one that is not a plain word of
// bounded length is not handed on.
TEST_F(SingleInstanceServing, LaterLaunchRaisesTheFirstCopyOnTheGuiThread)
{
	std::atomic<int> raises = 0;
	std::thread::id raisedOn;
	std::thread::id guiThread = std::this_thread::get_id();
	std::vector<std::string> tokens;
	SingleInstance first([&](const std::string& token) {
		raisedOn = std::this_thread::get_id();
		tokens.push_back(token);
		if (++raises == 5)
			be_app->PostMessage(B_QUIT_REQUESTED);
		return SingleInstance::Answer::Raised;
	});
	ASSERT_TRUE(first.Claim(kSignature));
	const std::string longest(BPrivate::RaiseRequest::kLongestToken, 't');
	const std::string tooLong = longest + 't';
	for (const std::string& token : {std::string("launcher-42"), std::string("two words\nraise"),
	                                 std::string(), longest, tooLong}) {
		setenv("XDG_ACTIVATION_TOKEN", token.c_str(), 1);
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

	EXPECT_EQ(raises, 5);
	EXPECT_EQ(raisedOn, guiThread);
	EXPECT_EQ(tokens, (std::vector<std::string>{"launcher-42", "", "", longest, ""}));
}

// A launch in the last moments of the first copy's quit, when it has no
// window left to bring back, must not be swallowed by it: the later copy
// waits for the first one to give the name up, then holds it itself.
TEST_F(SingleInstanceServing, LaunchDuringTheFirstCopysQuitRunsOnceTheFirstHasGone)
{
	// The later copy asks again while the first is leaving: one quit is
	// enough, and no later test's loop may find the others.
	bool quitting = false;
	auto first = std::make_unique<SingleInstance>([&quitting](const std::string&) {
		if (!std::exchange(quitting, true))
			be_app->PostMessage(B_QUIT_REQUESTED);
		return SingleInstance::Answer::Leaving;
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

// Only a window on screen is brought back: a later copy asks a first one that
// has shown none yet again until it has, and when it never does, runs on
// its own beside it, saying so, rather than stepping aside for a window that
// never comes.
TEST_F(SingleInstanceServing, LaterLaunchWaitsForTheFirstCopysWindow)
{
	std::atomic<int> asked = 0;
	std::atomic<bool> shows = true;
	SingleInstance first([&](const std::string&) {
		return ++asked > 3 && shows ? SingleInstance::Answer::Raised
		                            : SingleInstance::Answer::NotShownYet;
	});
	ASSERT_TRUE(first.Claim(kSignature));
	std::atomic<int> shownClaim = -1, neverShownClaim = -1;
	std::thread later([&] {
		SingleInstance copy(nullptr);
		shownClaim = copy.Claim(kSignature) ? 1 : 0;
		shows = false;
		SingleInstance another(nullptr);
		neverShownClaim = another.Claim(kSignature) ? 1 : 0;
		be_app->PostMessage(B_QUIT_REQUESTED);
	});
	testing::internal::CaptureStderr();
	be_app->Run();
	later.join();
	const std::string said = testing::internal::GetCapturedStderr();
	EXPECT_EQ(shownClaim, 0) << "the window that showed was not waited for";
	EXPECT_EQ(neverShownClaim, 1) << "stepped aside for a window that never showed";
	EXPECT_EQ(said, "single-instance-tests: a copy already running has shown no window in 5 "
	                "seconds: this one runs on its own\n");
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

// A client of the running copy's socket, of any kind: raw bytes, and reads
// until the first line or the end.
class Client
{
public:
	explicit Client(const std::string& path) : fFd(socket(AF_UNIX, SOCK_STREAM, 0))
	{
		sockaddr_un address = {};
		address.sun_family = AF_UNIX;
		std::memcpy(address.sun_path, path.c_str(),
		            std::min(path.size(), sizeof(address.sun_path) - 1));
		fConnected = connect(fFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
		// Only bounds a broken kit; the deadline that the running copy keeps
		// is far shorter.
		timeval giveUp = {30, 0};
		setsockopt(fFd, SOL_SOCKET, SO_SNDTIMEO, &giveUp, sizeof giveUp);
		setsockopt(fFd, SOL_SOCKET, SO_RCVTIMEO, &giveUp, sizeof giveUp);
	}
	~Client() { close(fFd); }

	bool Connected() const { return fConnected; }

	// All of it, or until the running copy hangs up.
	void Send(const std::string& bytes)
	{
		for (size_t at = 0; at < bytes.size();) {
			ssize_t written = send(fFd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
			if (written <= 0)
				return;
			at += size_t(written);
		}
	}

	// Whether the running copy has neither answered nor hung up yet.
	bool Waiting()
	{
		pollfd readable = {fFd, POLLIN, 0};
		return poll(&readable, 1, 0) == 0;
	}

	// The answer up to its newline, or what came before the running copy hung
	// up (then *hungUp is true).
	std::string Answer(bool* hungUp)
	{
		std::string answer;
		*hungUp = false;
		while (answer.find('\n') == std::string::npos) {
			char buffer[256];
			ssize_t got = read(fFd, buffer, sizeof buffer);
			if (got <= 0) {
				// A timeout is no hang-up.
				*hungUp = got == 0 || errno == ECONNRESET;
				break;
			}
			answer.append(buffer, size_t(got));
		}
		return answer;
	}

private:
	int fFd;
	bool fConnected = false;
};

struct BadRequest
{
	const char* label;
	std::string sent;
};

// Dropped as soon as they arrive.
const BadRequest kRefused[] = {
    {"another word", "hello\n"},
    {"a token with a space", "raise two words\n"},
    {"a token too long",
     "raise " + std::string(BPrivate::RaiseRequest::kLongestToken + 1, 't') + "\n"},
    {"two requests", "raise\nraise\n"},
    {"a megabyte without a newline", std::string(1 << 20, 'r')},
};
// Dropped at the deadline.
const BadRequest kSilent[] = {
    {"silence", ""},
    {"a request without its newline", "raise"},
};

// Whatever a client sends, the running copy holds one request line of it at
// most and answers nothing but a request: what can no longer be one is
// dropped at once, while a connection opened before it and still short of a
// request is kept until its deadline, and then dropped too. Then the running
// copy still serves the next copy. Nothing of it is written out: a warning a
// line for each connection dropped would let anyone fill the program's log.
TEST_F(SingleInstanceServing, AnythingButOneRequestIsDroppedUnanswered)
{
	std::atomic<int> raises = 0;
	SingleInstance first([&](const std::string&) {
		raises++;
		return SingleInstance::Answer::Raised;
	});
	ASSERT_TRUE(first.Claim(kSignature));
	const std::string path = SingleInstance::NameFor(kSignature);
	struct Outcome
	{
		const char* label = "";
		bool connected = false;
		bool waitingWhileOthersDropped = false; // for the silent ones
		// Whether the refused ones were done well before the silent ones'
		// deadline: a loaded machine may take longer, and then the silent
		// ones are rightly dropped already.
		bool beforeDeadline = false;
		std::string answer;
		bool hungUp = false;
	};
	std::vector<Outcome> outcomes;
	std::thread clients([&] {
		std::vector<std::unique_ptr<Client>> silent;
		const auto silentSince = std::chrono::steady_clock::now();
		for (const BadRequest& request : kSilent) {
			silent.push_back(std::make_unique<Client>(path));
			silent.back()->Send(request.sent);
		}
		for (const BadRequest& request : kRefused) {
			Client client(path);
			client.Send(request.sent);
			Outcome outcome;
			outcome.label = request.label;
			outcome.connected = client.Connected();
			outcome.answer = client.Answer(&outcome.hungUp);
			outcomes.push_back(outcome);
		}
		for (size_t i = 0; i < silent.size(); i++) {
			Outcome outcome;
			outcome.label = kSilent[i].label;
			outcome.connected = silent[i]->Connected();
			outcome.waitingWhileOthersDropped = silent[i]->Waiting();
			outcome.beforeDeadline =
			    std::chrono::steady_clock::now() - silentSince < std::chrono::seconds(4);
			outcome.answer = silent[i]->Answer(&outcome.hungUp);
			outcomes.push_back(outcome);
		}
		be_app->PostMessage(B_QUIT_REQUESTED);
	});
	testing::internal::CaptureStderr();
	be_app->Run();
	clients.join();
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	for (size_t i = 0; i < outcomes.size(); i++) {
		const Outcome& outcome = outcomes[i];
		SCOPED_TRACE(outcome.label);
		ASSERT_TRUE(outcome.connected);
		EXPECT_TRUE(outcome.hungUp);
		EXPECT_EQ(outcome.answer, "");
		if (i >= std::size(kRefused) && outcome.beforeDeadline) {
			EXPECT_TRUE(outcome.waitingWhileOthersDropped) << "dropped before its deadline";
		}
	}
	EXPECT_EQ(raises, 0);

	SingleInstance later(nullptr);
	EXPECT_FALSE(later.Claim(kSignature)) << "the first copy no longer answers";
}

// Only this user reaches the running copy: the socket is this user's, with no
// access for anyone else.
TEST_F(SingleInstanceClaim, SocketIsForThisUserAlone)
{
	SingleInstance first(nullptr);
	ASSERT_TRUE(first.Claim(kSignature));
	struct stat status;
	ASSERT_EQ(lstat(SingleInstance::NameFor(kSignature).c_str(), &status), 0);
	EXPECT_TRUE(S_ISSOCK(status.st_mode));
	EXPECT_EQ(status.st_uid, getuid());
	EXPECT_EQ(status.st_mode & 077, 0u) << std::oct << status.st_mode;
}

struct NotASocket
{
	const char* label;
	void (*make)(const std::string& path);
	// Whether the first copy can put its socket in its place; where it cannot,
	// every copy runs, without the claim.
	bool replaced;
};

const NotASocket kNotSockets[] = {
    {"a file", [](const std::string& path) { close(creat(path.c_str(), 0600)); }, true},
    {"a folder with a file in it",
     [](const std::string& path) {
	     mkdir(path.c_str(), 0700);
	     close(creat((path + "/inside").c_str(), 0600));
     },
     false},
    {"a link to nowhere",
     [](const std::string& path) { (void)symlink((path + "-nowhere").c_str(), path.c_str()); },
     true},
    {"a pipe", [](const std::string& path) { mkfifo(path.c_str(), 0600); }, true},
};

// Whatever holds the name in place of a socket, it keeps no copy from
// starting, now or later.
TEST_F(SingleInstanceClaim, WhatIsNotASocketNeverBlocksAStart)
{
	for (const NotASocket& thing : kNotSockets) {
		SCOPED_TRACE(thing.label);
		const std::string path = SingleInstance::NameFor(kSignature);
		thing.make(path);
		struct stat status;
		ASSERT_EQ(lstat(path.c_str(), &status), 0);
		SingleInstance first(nullptr);
		EXPECT_TRUE(first.Claim(kSignature));
		SingleInstance second(nullptr);
		EXPECT_EQ(second.Claim(kSignature), !thing.replaced);
		std::filesystem::remove_all(path);
	}
}

struct FallbackFolder
{
	const char* label;
	// Makes what is at the folder's place before the program starts; false
	// when this user cannot.
	bool (*make)(const std::string& folder);
	bool used; // or the program runs without the claim, saying so
};

const FallbackFolder kFallbackFolders[] = {
    {"none yet", [](const std::string&) { return true; }, true},
    {"this user's, open to all",
     [](const std::string& folder) { return mkdir(folder.c_str(), 0777) == 0; }, true},
    // Only root can give a folder away.
    {"another user's",
     [](const std::string& folder) {
	     return mkdir(folder.c_str(), 0777) == 0 && chown(folder.c_str(), 65534, 65534) == 0;
     },
     false},
    {"a link to this user's folder",
     [](const std::string& folder) {
	     return mkdir((folder + "-real").c_str(), 0700) == 0 &&
	            symlink((folder + "-real").c_str(), folder.c_str()) == 0;
     },
     false},
    {"a file", [](const std::string& folder) { return close(creat(folder.c_str(), 0600)) == 0; },
     false},
};

// Without XDG_RUNTIME_DIR the claim goes to "runtime-USER" in the temporary
// folder, which anyone could have made first: it is used only as a folder of
// this user's that no one else may enter, and otherwise single launch is off
// for this run, in one line, rather than every launch opening a new window
// without a word.
TEST_F(SingleInstanceClaim, FallbackFolderIsThisUsersAlone)
{
	for (const FallbackFolder& c : kFallbackFolders) {
		SCOPED_TRACE(c.label);
		const std::string temporary = WithoutRuntimeFolder();
		const passwd* user = getpwuid(getuid());
		ASSERT_NE(user, nullptr);
		const std::string folder = temporary + "/runtime-" + user->pw_name;
		if (!c.make(folder)) {
			std::filesystem::remove_all(temporary);
			continue;
		}
		testing::internal::CaptureStderr();
		SingleInstance first(nullptr);
		EXPECT_TRUE(first.Claim(kSignature));
		SingleInstance second(nullptr);
		const bool secondRuns = second.Claim(kSignature);
		const std::string said = testing::internal::GetCapturedStderr();
		if (c.used) {
			EXPECT_FALSE(secondRuns) << "no claim was made";
			EXPECT_EQ(said, "");
			struct stat status;
			ASSERT_EQ(lstat(folder.c_str(), &status), 0);
			EXPECT_EQ(status.st_mode & 0777, 0700u) << std::oct << status.st_mode;
			EXPECT_EQ(SingleInstance::NameFor(kSignature).rfind(folder + "/", 0), 0u);
		} else {
			EXPECT_TRUE(secondRuns);
			EXPECT_EQ(SingleInstance::NameFor(kSignature), "");
			EXPECT_NE(said.find("single launch is off: " + folder), std::string::npos) << said;
			EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
		}
		std::filesystem::remove_all(temporary);
	}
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
