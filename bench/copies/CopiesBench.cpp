// CopiesBench: Whorlex with many copies of its model. For each count, the
// program is started with --copies N --benchmark --json and timed from its
// start to the first frame that holds every copy (the benchmark's first
// swap), with its peak resident size and its frame rate; beside it, in the
// same run, two raw Xlib + GLX loops draw the same copies with the same
// lights and material in a window of the same size: one sending every vertex
// of every copy each frame, one calling a display list of each copy's own.
// Each runs once on the renderer as it is (llvmpipe on a virtual display)
// and once under GALLIUM_NOOP=1, where Mesa draws nothing and a frame is only
// the processor's share, which a fast graphics card would leave. Resident
// size under the noop driver means nothing (it keeps every frame's buffers),
// so it is shown for the real renderer only. It must never signal a process
// it did not start. With --raw-flush-every N the raw loops call glFlush
// after every N copies: on llvmpipe that bounds the memory it bins a frame's
// triangles in, which is most of what many copies add to the resident size.
//
// Usage: copies-bench [--program PATH] [--counts 1,100,1000,10000]
//                     [--seconds S] [--give-up S] [--renderer llvmpipe|noop]
//                     [--warm-up-option no]   (for a program older than --warm-up)
//                     [--raw-flush-every N]
// (the program defaults to whorlex beside the bench; the raw loops are this
// program again, started as "copies-bench --raw vertex|list COPIES SECONDS
// FLUSH-EVERY")
#include "BareScene.h"
#include "RawGlxLoop.h"

#include <FindDirectory.h>
#include <OS.h>

#include "GLObject.h"
#include "Model.h"
#include "Tables.h"

#include <GL/glx.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kWidth = 296;
constexpr int kHeight = 290;
// A display list of each copy's own holds the model's vertices once per copy,
// about 0.4 MB: ten thousand would take gigabytes, so the list loop stops
// at this count.
constexpr int kMostListCopies = 2000;

struct Settings
{
	std::string program;
	std::vector<int> counts{1, 100, 1000, 10000};
	std::vector<bool> noop{false, true};
	// Programs older than --warm-up neither know it nor leave anything out.
	bool warmUpOption = true;
	double seconds = 3;
	double giveUp = 120;
	int rawFlushEvery = 0;
};

// --- the raw loops, run in a process of their own ---------------------------

// One copy drawing its own display list with the view's material: the
// plainest program that sends each copy's geometry once.
class ListedCopy : public GLObject
{
public:
	explicit ListedCopy(GLuint list) : GLObject(nullptr), fList(list) {}
	void DoDrawing(bool) override
	{
		const float* m = materials[4];
		const float ambient[4] = {m[0], m[1], m[2], 1};
		const float diffuse[4] = {m[3], m[4], m[5], 1};
		const float specular[4] = {m[6], m[7], m[8], 1};
		glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
		glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
		glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
		glCallList(fList);
	}

private:
	GLuint fList;
};

std::string modelPath()
{
	char etc[1024] = "";
	find_directory(B_SYSTEM_ETC_DIRECTORY, -1, true, etc, sizeof etc);
	return std::string(etc) + "/quentle.data";
}

// A first frame, then frames until the span is over and two were counted:
// at ten thousand copies one frame takes seconds.
void measure(bigtime_t span, const std::function<void()>& frame, long* frames, bigtime_t* time)
{
	frame();
	const bigtime_t start = system_time();
	*frames = 0;
	do {
		frame();
		++*frames;
		*time = system_time() - start;
	} while (*time < span || *frames < 2);
}

// Prints "FRAMES MICROSECONDS"; status 1 without GLX.
int rawLoop(const std::string& kind, int copies, double seconds, int flushEvery)
{
	const std::string path = modelPath();
	long frames = 0;
	bigtime_t time = 0;
	const bigtime_t span = bigtime_t(seconds * 1e6);
	const bool drawn = withGlxWindow(kWidth, kHeight, [&](Display* display, Window window) {
		BareScene::SetUp(kWidth, kHeight);
		if (kind == "vertex") {
			BareScene scene(copies, path.c_str());
			measure(
			    span,
			    [&] {
				    scene.DrawFrame(flushEvery);
				    glXSwapBuffers(display, window);
			    },
			    &frames, &time);
			return;
		}
		const Model model(path.c_str());
		std::vector<std::unique_ptr<ListedCopy>> scene;
		for (int i = 0; i < copies; i++) {
			const GLuint list = glGenLists(1);
			glNewList(list, GL_COMPILE);
			for (int s = 0; s < model.strips.count(); s++)
				model.drawStrip(s, true);
			glEndList();
			scene.push_back(std::make_unique<ListedCopy>(list));
		}
		measure(
		    span,
		    [&] {
			    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
			    int drawn = 0;
			    for (auto& copy : scene) {
				    copy->SpinIt();
				    copy->Draw(false, nullptr);
				    if (flushEvery > 0 && ++drawn % flushEvery == 0)
					    glFlush();
			    }
			    glXSwapBuffers(display, window);
		    },
		    &frames, &time);
	});
	if (!drawn)
		return 1;
	std::printf("%ld %lld\n", frames, static_cast<long long>(time));
	return 0;
}

// --- running a child and reading what it printed ------------------------------

struct ChildRun
{
	bool ended = false; // on its own, with status 0, before the give-up time
	std::string output;
	long peakResidentKb = 0;
	bigtime_t started = 0;
};

// Starts the command with its standard output to a pipe, reads it all, and
// kills the child (only it, by its own id) when it runs past the give-up time.
ChildRun runChild(const std::vector<std::string>& command, bool noop, double giveUp)
{
	ChildRun run;
	int out[2];
	if (pipe(out) != 0)
		return run;
	std::fflush(stdout);
	run.started = system_time();
	const pid_t pid = fork();
	if (pid == 0) {
		dup2(out[1], STDOUT_FILENO);
		close(out[0]);
		close(out[1]);
		if (noop)
			setenv("GALLIUM_NOOP", "1", 1);
		else
			unsetenv("GALLIUM_NOOP");
		std::vector<char*> argv;
		for (const std::string& word : command)
			argv.push_back(const_cast<char*>(word.c_str()));
		argv.push_back(nullptr);
		execv(argv[0], argv.data());
		_exit(127);
	}
	close(out[1]);
	const bigtime_t deadline = run.started + bigtime_t(giveUp * 1e6);
	bool killed = false;
	char buffer[4096];
	for (;;) {
		const bigtime_t left = deadline - system_time();
		if (left <= 0 && !killed) {
			kill(pid, SIGKILL);
			killed = true;
		}
		pollfd ready{out[0], POLLIN, 0};
		if (poll(&ready, 1, killed ? 1000 : int(left / 1000) + 1) <= 0)
			continue;
		const ssize_t got = read(out[0], buffer, sizeof buffer);
		if (got < 0 && errno == EINTR)
			continue;
		if (got <= 0)
			break;
		run.output.append(buffer, size_t(got));
	}
	close(out[0]);
	int status = 0;
	rusage usage{};
	while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
	}
	run.peakResidentKb = usage.ru_maxrss;
	run.ended = !killed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
	return run;
}

// The number after "\"key\":" in the JSON text, if it is there.
std::optional<double> jsonNumber(const std::string& text, const std::string& key)
{
	const size_t at = text.find("\"" + key + "\":");
	if (at == std::string::npos)
		return std::nullopt;
	return std::strtod(text.c_str() + at + key.size() + 3, nullptr);
}

struct ProgramFigures
{
	bool ran = false;
	double startToSceneMs = 0;
	double fps = 0;
	long peakResidentKb = 0;
};

ProgramFigures runProgram(const Settings& settings, int copies, bool noop)
{
	const std::string seconds = std::to_string(settings.seconds);
	std::vector<std::string> command{settings.program, "--copies", std::to_string(copies),
	                                 "--benchmark=" + seconds, "--json"};
	// The run's first swap is then the first frame holding every copy.
	if (settings.warmUpOption)
		command.insert(command.end(), {"--warm-up", "0"});
	const ChildRun run = runChild(command, noop, settings.giveUp);
	ProgramFigures figures;
	const auto firstSwap = jsonNumber(run.output, "first_swap_us");
	const auto fps = jsonNumber(run.output, "mean_fps");
	if (!run.ended || !firstSwap || !fps)
		return figures;
	figures.ran = true;
	figures.startToSceneMs = (*firstSwap - double(run.started)) / 1e3;
	figures.fps = *fps;
	figures.peakResidentKb = run.peakResidentKb;
	return figures;
}

// This program's own path.
std::string selfPath()
{
	char self[4096];
	const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
	return length > 0 ? std::string(self, size_t(length)) : std::string();
}

// Frames per second of a raw loop, and its peak resident size; 0 when it
// could not run in time.
double runRawLoop(const Settings& settings, const char* kind, int copies, bool noop,
                  long* peakResidentKb = nullptr)
{
	const ChildRun run =
	    runChild({selfPath(), "--raw", kind, std::to_string(copies),
	              std::to_string(settings.seconds), std::to_string(settings.rawFlushEvery)},
	             noop, settings.giveUp);
	long frames = 0;
	long long time = 0;
	if (!run.ended || std::sscanf(run.output.c_str(), "%ld %lld", &frames, &time) != 2 || time <= 0)
		return 0;
	if (peakResidentKb != nullptr)
		*peakResidentKb = run.peakResidentKb;
	return frames * 1e6 / double(time);
}

std::string orNothing(bool ran, const char* format, double value)
{
	if (!ran)
		return "-";
	char text[64];
	std::snprintf(text, sizeof text, format, value);
	return text;
}

// A frame rate with as many decimals as its size needs.
std::string rate(bool ran, double value)
{
	return orNothing(ran, value >= 100 ? "%.0f" : value >= 10 ? "%.1f" : "%.2f", value);
}

void report(const Settings& settings, int copies, bool noop)
{
	const ProgramFigures program = runProgram(settings, copies, noop);
	long vertexResidentKb = 0;
	const double vertex = runRawLoop(settings, "vertex", copies, noop, &vertexResidentKb);
	const double list = copies <= kMostListCopies ? runRawLoop(settings, "list", copies, noop) : 0;
	const std::string giveUp = "over " + std::to_string(int(settings.giveUp)) + " s";
	std::printf(
	    "%-9s %7d  %12s  %10s  %10s  %9s  %9s  %9s  %8s  %8s\n", noop ? "noop" : "llvmpipe", copies,
	    program.ran ? orNothing(true, "%.0f ms", program.startToSceneMs).c_str() : giveUp.c_str(),
	    noop ? "" : orNothing(program.ran, "%.0f MB", program.peakResidentKb / 1024.0).c_str(),
	    noop ? "" : orNothing(vertex > 0, "%.0f MB", vertexResidentKb / 1024.0).c_str(),
	    rate(program.ran, program.fps).c_str(), rate(vertex > 0, vertex).c_str(),
	    rate(list > 0, list).c_str(),
	    orNothing(program.ran && vertex > 0, "%.2f", program.fps / vertex).c_str(),
	    orNothing(program.ran && list > 0, "%.2f", program.fps / list).c_str());
	std::fflush(stdout);
}

std::vector<int> parseCounts(const char* text)
{
	std::vector<int> counts;
	std::stringstream in(text);
	std::string item;
	while (std::getline(in, item, ','))
		counts.push_back(std::atoi(item.c_str()));
	return counts;
}

std::string besideMe(const char* name)
{
	const std::string self = selfPath();
	return self.substr(0, self.rfind('/') + 1) + name;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc == 6 && std::strcmp(argv[1], "--raw") == 0)
		return rawLoop(argv[2], std::atoi(argv[3]), std::atof(argv[4]), std::atoi(argv[5]));
	Settings settings;
	settings.program = besideMe("whorlex");
	for (int i = 1; i + 1 < argc; i += 2) {
		const std::string option = argv[i];
		if (option == "--program")
			settings.program = argv[i + 1];
		else if (option == "--counts")
			settings.counts = parseCounts(argv[i + 1]);
		else if (option == "--seconds")
			settings.seconds = std::atof(argv[i + 1]);
		else if (option == "--give-up")
			settings.giveUp = std::atof(argv[i + 1]);
		else if (option == "--warm-up-option")
			settings.warmUpOption = std::strcmp(argv[i + 1], "no") != 0;
		else if (option == "--raw-flush-every")
			settings.rawFlushEvery = std::atoi(argv[i + 1]);
		else if (option == "--renderer")
			settings.noop = {std::strcmp(argv[i + 1], "noop") == 0};
	}
	std::printf("program: %s; window %d x %d; benchmark %.1f s a run; give up after %.0f s; "
	            "raw loops flush every %d copies (0: never)\n"
	            "start to scene: from the program's start to the first frame holding every copy; "
	            "resident: peak, the program's and the raw vertex loop's; raw list: not above %d "
	            "copies\n"
	            "%-9s %7s  %12s  %10s  %10s  %9s  %9s  %9s  %8s  %8s\n",
	            settings.program.c_str(), kWidth, kHeight, settings.seconds, settings.giveUp,
	            settings.rawFlushEvery, kMostListCopies, "renderer", "copies", "to scene",
	            "resident", "raw res.", "fps", "raw vert", "raw list", "/vert", "/list");
	for (bool noop : settings.noop)
		for (int copies : settings.counts)
			report(settings, copies, noop);
	return 0;
}
