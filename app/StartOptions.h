// StartOptions: what the command line asks of Whorlex, read with the C
// library's getopt_long (GNU style: long options, "--name=value" and
// "--name value", "--" ends them). It only reads and checks; it never acts,
// prints or ends the program. Without arguments every field keeps its
// default, which is the program as it always starts.
#ifndef WHORLEX_STARTOPTIONS_H
#define WHORLEX_STARTOPTIONS_H

#include <SupportDefs.h>

#include <string>
#include <string_view>

class StartOptions
{
public:
	// The view's size stays within the window's size limits: 32 to 1024 in
	// the kit's units, one pixel more in pixels.
	static constexpr int32 kMinViewSize = 33;
	static constexpr int32 kMaxViewSize = 1025;
	static constexpr int32 kMaxCopies = 10000;
	static constexpr double kDefaultBenchmarkSeconds = 10;
	static constexpr double kMaxBenchmarkSeconds = 86400;
	static constexpr bigtime_t kDefaultWarmUp = 1000000;
	static constexpr int32 kMaxSwapInterval = 10;

	// False on a usage error, which Error() then describes in one line that
	// names the option and the value.
	bool Parse(int argc, char** argv);
	const std::string& Error() const { return error; }

	// A benchmark or a picture is a run of its own: it neither takes the
	// single launch nor hands its work to a copy that is running already.
	bool RunsOnItsOwn() const { return benchmarkTime > 0 || !screenshotPath.empty(); }

	// A run whose output is all it gives (a benchmark, a picture, the facts)
	// may run with no display at all, where none is named.
	bool RunsWithoutDisplay() const { return RunsOnItsOwn() || info || json; }
	// The facts alone in JSON: printed, then the program ends.
	bool FactsOnly() const { return json && !RunsOnItsOwn(); }

	// The text of --help.
	static const char* Usage();

	// A value from the command line as a message may show it on a terminal:
	// control characters (C1 ones too) and bytes that are not UTF-8 become
	// escapes ("\e", "\x9b"), a backslash "\\", and after kLongestShown bytes
	// the rest is cut to "...". Valid UTF-8 text is kept as it is.
	static std::string Shown(std::string_view value);
	static constexpr size_t kLongestShown = 64;

	bool help = false;
	bool version = false;
	int32 copies = 1;
	int32 viewWidth = 0; // 0 without --size
	int32 viewHeight = 0;
	bool fullScreen = false;
	bool info = false;
	bigtime_t benchmarkTime = 0; // microseconds; 0 without --benchmark
	bool json = false;
	std::string screenshotPath;            // "" without --screenshot
	int32 swapInterval = -1;               // -1 without --swap-interval: the driver's own
	std::string frameTimesPath;            // "" without --frame-times
	bigtime_t warmUpTime = kDefaultWarmUp; // microseconds left out before a benchmark

private:
	bool Take(int option, const char* value);
	bool TakeCopies(const char* value);
	bool TakeSize(const char* value);
	bool TakeBenchmark(const char* value);
	bool TakeSwapInterval(const char* value);
	bool TakeWarmUp(const char* value);
	bool CheckBenchmarkOnly(const char* option, bool given);
	bool RefuseArgument(char** argv, int index);
	bool Refuse(const char* option, const char* value, const char* why);

	std::string error;
	bool warmUpGiven = false;
};

#endif
