// StartOptions: see StartOptions.h. Numbers are read with std::from_chars,
// which takes neither blanks nor signs nor trailing text, so "1e9" and "abc"
// are refused as copies rather than read in part.
#include "StartOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <getopt.h>

namespace {

enum : int {
	kHelp = 'h',
	kVersion = 256,
	kCopies,
	kSize,
	kFullScreen,
	kInfo,
	kBenchmark,
	kJson,
	kScreenshot,
	kSwapInterval,
	kFrameTimes,
	kWarmUp,
};

const option kOptions[] = {
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"copies", required_argument, nullptr, kCopies},
    {"size", required_argument, nullptr, kSize},
    {"fullscreen", no_argument, nullptr, kFullScreen},
    {"info", no_argument, nullptr, kInfo},
    {"benchmark", optional_argument, nullptr, kBenchmark},
    {"json", no_argument, nullptr, kJson},
    {"screenshot", required_argument, nullptr, kScreenshot},
    {"swap-interval", required_argument, nullptr, kSwapInterval},
    {"frame-times", required_argument, nullptr, kFrameTimes},
    {"warm-up", required_argument, nullptr, kWarmUp},
    {nullptr, 0, nullptr, 0},
};

// "+": the first argument that is no option ends them, as "--" does;
// ":": a missing value is told apart from an unknown option.
const char kShortOptions[] = "+:h";

const char* NameOf(int value)
{
	for (const option& entry : kOptions) {
		if (entry.name != nullptr && entry.val == value)
			return entry.name;
	}
	return nullptr;
}

// Succeeds only if the whole text is one number that fits the type. A leading minus is read for
// signed types, so callers must check the lower bound themselves.
template <typename Number> bool ReadWhole(const char* text, Number* number)
{
	const char* end = text + std::strlen(text);
	auto [stop, problem] = std::from_chars(text, end, *number);
	return problem == std::errc() && stop == end && stop != text;
}

// The length of the UTF-8 sequence at text[0], 0 when it is none: the
// shortest form only, no surrogates, nothing past U+10FFFF.
size_t Utf8Length(std::string_view text)
{
	const auto byte = [&](size_t i) { return i < text.size() ? (unsigned char)text[i] : 0u; };
	const unsigned lead = byte(0);
	size_t length = 0;
	unsigned low = 0x80, high = 0xbf; // the second byte's range
	if (lead >= 0xc2 && lead <= 0xdf)
		length = 2;
	else if (lead >= 0xe0 && lead <= 0xef) {
		length = 3;
		low = lead == 0xe0 ? 0xa0 : 0x80;
		high = lead == 0xed ? 0x9f : 0xbf;
	} else if (lead >= 0xf0 && lead <= 0xf4) {
		length = 4;
		low = lead == 0xf0 ? 0x90 : 0x80;
		high = lead == 0xf4 ? 0x8f : 0xbf;
	} else
		return 0;
	if (byte(1) < low || byte(1) > high)
		return 0;
	for (size_t i = 2; i < length; i++) {
		if (byte(i) < 0x80 || byte(i) > 0xbf)
			return 0;
	}
	return length;
}

// A terminal acts on C0 and C1 control characters: they are written as
// escapes, as is a byte that begins no UTF-8 character.
void AppendShown(std::string_view character, std::string* shown)
{
	static const char kNamed[] = "\\a\\b\\t\\n\\v\\f\\r";
	const unsigned char first = character[0];
	const bool escaped = first < 0x20 || first == 0x7f ||
	                     (first >= 0x80 && character.size() == 1) ||
	                     (first == 0xc2 && (unsigned char)character[1] < 0xa0);
	if (first == '\\')
		*shown += "\\\\";
	else if (first == 0x1b)
		*shown += "\\e";
	else if (first >= '\a' && first <= '\r')
		shown->append(kNamed + 2 * (first - '\a'), 2);
	else if (!escaped)
		*shown += character;
	else {
		for (unsigned char byte : character) {
			char escape[5];
			std::snprintf(escape, sizeof escape, "\\x%02x", byte);
			*shown += escape;
		}
	}
}

} // namespace

std::string StartOptions::Shown(std::string_view value)
{
	std::string shown;
	for (size_t at = 0; at < value.size();) {
		if (at >= kLongestShown)
			return shown + "...";
		const unsigned char first = value[at];
		const size_t length = first < 0x80 ? 1 : std::max<size_t>(Utf8Length(value.substr(at)), 1);
		AppendShown(value.substr(at, length), &shown);
		at += length;
	}
	return shown;
}

const char* StartOptions::Usage()
{
	return "Usage: whorlex [OPTION]...\n"
	       "Spiral shells spinning in an OpenGL view. Without options the window opens\n"
	       "as it always does.\n"
	       "\n"
	       "  -h, --help               show this help, then end\n"
	       "      --version            show the name and version, then end\n"
	       "      --copies N           start with N copies of the shell (1 to 10000)\n"
	       "      --size WxH           make the view W by H pixels (33 to 1025 each)\n"
	       "      --fullscreen         start full screen (F11 switches, Escape leaves)\n"
	       "      --info               first print the OpenGL vendor, renderer and\n"
	       "                           version, the display platform, the swap interval\n"
	       "                           the driver reports and the refresh rate, and warn\n"
	       "                           of a software renderer\n"
	       "      --swap-interval N    ask the driver for swap interval N: 0 for no\n"
	       "                           vertical sync, 1 (its default) for a frame a refresh\n"
	       "      --benchmark[=SECONDS]  spin the copies without a pause for SECONDS\n"
	       "                           (10; give them as --benchmark=5), print the frames\n"
	       "                           every 5 s and a summary, then end\n"
	       "      --warm-up SECONDS    leave out the benchmark's first SECONDS (1) after\n"
	       "                           the copies are in, while caches warm\n"
	       "      --frame-times FILE   write every frame time of the benchmark to FILE as\n"
	       "                           CSV: frame, swap time and interval in microseconds\n"
	       "      --json               print the facts of --info, and the summary of a\n"
	       "                           benchmark, as one JSON object; alone, print the\n"
	       "                           facts and end\n"
	       "      --screenshot FILE    write what the view shows, counter included, to\n"
	       "                           FILE as a PNG once the first frames are shown\n"
	       "                           (or when the benchmark ends), then end\n"
	       "  --                       end of the options\n"
	       "\n"
	       "The summary's figures: a frame time is the interval between two swaps of\n"
	       "the render thread; the median and the 95th and 99th percentile are of the\n"
	       "frame times; \"1 % low\" and \"0.1 % low\" are the frame rates of the mean of\n"
	       "the slowest 1 % and 0.1 % of the frame times. With no display at all,\n"
	       "--benchmark, --screenshot, --info and --json draw into memory, on Mesa's\n"
	       "software renderer (\"Display platform: none (offscreen)\").\n"
	       "\n"
	       "While Whorlex runs, starting it again brings its window back; --benchmark\n"
	       "and --screenshot run on their own beside it. F11 switches the window to\n"
	       "full screen and back; Escape leaves full screen.\n"
	       "\n"
	       "Exit status: 0 done; 1 Whorlex could not run (no display, no usable\n"
	       "OpenGL, an unreadable model with --benchmark or --screenshot, a file that\n"
	       "cannot be written); 2 a usage error.\n";
}

bool StartOptions::Parse(int argc, char** argv)
{
	*this = StartOptions();
	// 0 starts getopt afresh, whatever an earlier parse left.
	optind = 0;
	opterr = 0;
	int found;
	while ((found = getopt_long(argc, argv, kShortOptions, kOptions, nullptr)) != -1) {
		const char* given = argv[optind - 1];
		if (found == ':')
			return Refuse(given, nullptr, "needs a value");
		if (found == '?') {
			if (optopt != 0 && NameOf(optopt) != nullptr && std::strncmp(given, "--", 2) == 0)
				return Refuse(given, nullptr, "takes no value");
			error = "unknown option '" +
			        Shown(optopt != 0 ? std::string("-") + char(optopt) : std::string(given)) + "'";
			return false;
		}
		if (!Take(found, optarg))
			return false;
	}
	if (optind < argc)
		return RefuseArgument(argv, optind);
	return CheckBenchmarkOnly("--warm-up", warmUpGiven) &&
	       CheckBenchmarkOnly("--frame-times", !frameTimesPath.empty());
}

// The benchmark's seconds are optional, so they cannot follow as the next
// argument: that one is told how to give them.
bool StartOptions::RefuseArgument(char** argv, int index)
{
	double seconds = 0;
	error = "unexpected argument '" + Shown(argv[index]) + "'";
	if (index > 0 && std::strcmp(argv[index - 1], "--benchmark") == 0 &&
	    ReadWhole(argv[index], &seconds))
		error += std::string(": give the benchmark's seconds as --benchmark=") + Shown(argv[index]);
	else
		error += " (Whorlex reads no files)";
	return false;
}

bool StartOptions::CheckBenchmarkOnly(const char* option, bool given)
{
	if (given && benchmarkTime == 0) {
		error = std::string(option) + ": only with --benchmark";
		return false;
	}
	return true;
}

bool StartOptions::Take(int option, const char* value)
{
	switch (option) {
	case kHelp:
		help = true;
		return true;
	case kVersion:
		version = true;
		return true;
	case kCopies:
		return TakeCopies(value);
	case kSize:
		return TakeSize(value);
	case kFullScreen:
		fullScreen = true;
		return true;
	case kInfo:
		info = true;
		return true;
	case kBenchmark:
		return TakeBenchmark(value);
	case kJson:
		json = true;
		return true;
	case kScreenshot:
		if (value[0] == '\0')
			return Refuse("--screenshot", value, "needs the name of a file");
		screenshotPath = value;
		return true;
	case kSwapInterval:
		return TakeSwapInterval(value);
	case kFrameTimes:
		if (value[0] == '\0')
			return Refuse("--frame-times", value, "needs the name of a file");
		frameTimesPath = value;
		return true;
	case kWarmUp:
		return TakeWarmUp(value);
	}
	return false;
}

bool StartOptions::TakeCopies(const char* value)
{
	if (!ReadWhole(value, &copies) || copies < 1 || copies > kMaxCopies)
		return Refuse("--copies", value, "must be a whole number from 1 to 10000");
	return true;
}

bool StartOptions::TakeSize(const char* value)
{
	// "640x480" splits at the first x. The width is copied out because ReadWhole reads up to the
	// terminating null; "640x480x2" fails, as "480x2" is no whole number.
	const char* by = std::strchr(value, 'x');
	std::string width = by != nullptr ? std::string(value, by) : std::string();
	bool read =
	    by != nullptr && ReadWhole(width.c_str(), &viewWidth) && ReadWhole(by + 1, &viewHeight);
	auto inLimits = [](int32 side) { return side >= kMinViewSize && side <= kMaxViewSize; };
	if (!read || !inLimits(viewWidth) || !inLimits(viewHeight))
		return Refuse("--size", value, "must be WIDTHxHEIGHT in pixels, each from 33 to 1025");
	return true;
}

// Without a value, the default time.
bool StartOptions::TakeBenchmark(const char* value)
{
	double seconds = kDefaultBenchmarkSeconds;
	// from_chars also reads "inf" and "nan"; nan would pass both comparisons, so isfinite has to
	// catch it.
	if (value != nullptr && (!ReadWhole(value, &seconds) || !std::isfinite(seconds) ||
	                         seconds <= 0 || seconds > kMaxBenchmarkSeconds))
		return Refuse("--benchmark", value, "must be a number of seconds above 0, at most 86400");
	// 2.5 seconds become 2500000. A tiny value such as 0.0000001 rounds to 0, which would mean no
	// benchmark at all, hence the second check.
	benchmarkTime = bigtime_t(std::llround(seconds * 1e6));
	return benchmarkTime > 0 || Refuse("--benchmark", value, "must be at least a microsecond");
}

bool StartOptions::TakeSwapInterval(const char* value)
{
	if (!ReadWhole(value, &swapInterval) || swapInterval < 0 || swapInterval > kMaxSwapInterval)
		return Refuse("--swap-interval", value, "must be a whole number from 0 to 10");
	return true;
}

bool StartOptions::TakeWarmUp(const char* value)
{
	double seconds = 0;
	if (!ReadWhole(value, &seconds) || !std::isfinite(seconds) || seconds < 0 ||
	    seconds > kMaxBenchmarkSeconds)
		return Refuse("--warm-up", value, "must be a number of seconds from 0 to 86400");
	warmUpTime = bigtime_t(std::llround(seconds * 1e6));
	warmUpGiven = true;
	return true;
}

bool StartOptions::Refuse(const char* option, const char* value, const char* why)
{
	error = Shown(option);
	if (value != nullptr)
		error += " '" + Shown(value) + "'";
	error += std::string(": ") + why;
	return false;
}
