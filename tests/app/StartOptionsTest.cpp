// StartOptionsTest: the command line's every option and bad value, one row
// each, read as main and ArgvReceived read it.
#include "StartOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One command line and what Parse must make of it. A row that parses is judged by `expected`, one
// that fails by `error`; the other member is not looked at, so failing rows simply carry `plain`.
struct ParseCase
{
	std::vector<std::string> arguments; // after the program's name
	bool parses;
	// Found anywhere in the message, so a row pins the option and the echoed value but not the
	// words around them.
	std::string error; // on failure: a part the message must hold
	StartOptions expected;
};

// Starts from the defaults and applies one change, so a row names just the fields its arguments
// touch. It takes a plain function pointer: a lambda that captures would not convert.
StartOptions with(void (*change)(StartOptions&))
{
	StartOptions options;
	change(options);
	return options;
}

// The defaults, which the rows below copy. It must stay above kCases, since objects at namespace
// scope in one file are initialised from top to bottom.
const StartOptions plain;

// Limits are pinned from both sides where it matters: 10000 copies parse and 10001 do not. Times
// are given in seconds and kept in microseconds, so `--benchmark=2.5` becomes 2500000, and a bare
// `--benchmark` stands for ten seconds, 10000000.
const ParseCase kCases[] = {
    {{}, true, "", plain},
    {{"-h"}, true, "", with([](StartOptions& o) { o.help = true; })},
    {{"--help"}, true, "", with([](StartOptions& o) { o.help = true; })},
    {{"--version"}, true, "", with([](StartOptions& o) { o.version = true; })},
    {{"--copies", "5"}, true, "", with([](StartOptions& o) { o.copies = 5; })},
    {{"--copies=10000"}, true, "", with([](StartOptions& o) { o.copies = 10000; })},
    {{"--copies", "1"}, true, "", plain},
    {{"--size", "400x300"}, true, "", with([](StartOptions& o) {
	     o.viewWidth = 400, o.viewHeight = 300;
     })},
    {{"--size=33x1025"}, true, "", with([](StartOptions& o) {
	     // The least width and the greatest height that pass: 32x100 and 100x1026 are refused
	     // further down.
	     o.viewWidth = 33, o.viewHeight = 1025;
     })},
    {{"--fullscreen"}, true, "", with([](StartOptions& o) { o.fullScreen = true; })},
    {{"--info"}, true, "", with([](StartOptions& o) { o.info = true; })},
    {{"--benchmark"}, true, "", with([](StartOptions& o) { o.benchmarkTime = 10000000; })},
    {{"--benchmark=2.5"}, true, "", with([](StartOptions& o) { o.benchmarkTime = 2500000; })},
    {{"--json"}, true, "", with([](StartOptions& o) { o.json = true; })},
    {{"--screenshot", "a.png"}, true, "", with([](StartOptions& o) {
	     o.screenshotPath = "a.png";
     })},
    {{"--screenshot=-"}, true, "", with([](StartOptions& o) { o.screenshotPath = "-"; })},
    // Unambiguous abbreviations are GNU style too.
    {{"--bench=3", "--cop", "2"}, true, "", with([](StartOptions& o) {
	     // `--bench` and `--cop` are each the start of just one option's name. A new option
	     // sharing such a beginning would make the abbreviation ambiguous and fail this row.
	     o.benchmarkTime = 3000000, o.copies = 2;
     })},
    {{"--info", "--", "--copies", "2"}, false, "unexpected argument '--copies'", plain},
    {{"--copies", "0"}, false, "--copies '0'", plain},
    {{"--copies", "1e9"}, false, "--copies '1e9'", plain},
    {{"--copies", "abc"}, false, "--copies 'abc'", plain},
    {{"--copies", "10001"}, false, "--copies '10001'", plain},
    {{"--copies", " 5"}, false, "--copies ' 5'", plain},
    {{"--copies", "5x"}, false, "--copies '5x'", plain},
    {{"--copies"}, false, "--copies: needs a value", plain},
    {{"--size", "0x0"}, false, "--size '0x0'", plain},
    {{"--size", "-5x10"}, false, "--size '-5x10'", plain},
    {{"--size", "32x100"}, false, "--size '32x100'", plain},
    {{"--size", "100x1026"}, false, "--size '100x1026'", plain},
    {{"--size", "400"}, false, "--size '400'", plain},
    {{"--size", "400x"}, false, "--size '400x'", plain},
    {{"--size", "x300"}, false, "--size 'x300'", plain},
    {{"--size", "400x300x2"}, false, "--size '400x300x2'", plain},
    {{"--size"}, false, "--size: needs a value", plain},
    {{"--benchmark=-1"}, false, "--benchmark '-1'", plain},
    {{"--benchmark=0"}, false, "--benchmark '0'", plain},
    {{"--benchmark=inf"}, false, "--benchmark 'inf'", plain},
    {{"--benchmark=86401"}, false, "--benchmark '86401'", plain},
    {{"--benchmark=ten"}, false, "--benchmark 'ten'", plain},
    {{"--screenshot"}, false, "--screenshot: needs a value", plain},
    {{"--screenshot="}, false, "--screenshot ''", plain},
    {{"--json=yes"}, false, "--json=yes: takes no value", plain},
    {{"--nonsense"}, false, "unknown option '--nonsense'", plain},
    {{"-x"}, false, "unknown option '-x'", plain},
    {{"picture.png"}, false, "unexpected argument 'picture.png'", plain},
    // What a message echoes cannot reach the terminal as control characters
    // (this one would set its title), nor run on for ever.
    {{"--copies", "\x1b]0;PWNED\a"}, false, "--copies '\\e]0;PWNED\\a'", plain},
    {{"--size", "\xc2\x9b"
                "31m"},
     false,
     "--size '\\xc2\\x9b31m'",
     plain},
    {{"--\x1b[2J"}, false, "unknown option '--\\e[2J'", plain},
    {{"\r\x7f"}, false, "unexpected argument '\\r\\x7f'", plain},
    {{"--copies", std::string(5000, '9')},
     false,
     "--copies '" + std::string(64, '9') + "...'",
     plain},
    {{"--swap-interval", "0"}, true, "", with([](StartOptions& o) { o.swapInterval = 0; })},
    {{"--swap-interval=2"}, true, "", with([](StartOptions& o) { o.swapInterval = 2; })},
    {{"--swap-interval", "-1"}, false, "--swap-interval '-1'", plain},
    {{"--swap-interval", "11"}, false, "--swap-interval '11'", plain},
    {{"--benchmark=2", "--warm-up", "0"}, true, "", with([](StartOptions& o) {
	     // Zero is a valid warm-up, though `--benchmark=0` is refused as a run's length.
	     o.benchmarkTime = 2000000, o.warmUpTime = 0;
     })},
    {{"--benchmark=2", "--warm-up=2.5"}, true, "", with([](StartOptions& o) {
	     o.benchmarkTime = 2000000, o.warmUpTime = 2500000;
     })},
    {{"--benchmark=2", "--warm-up=-1"}, false, "--warm-up '-1'", plain},
    {{"--benchmark=2", "--warm-up=nan"}, false, "--warm-up 'nan'", plain},
    {{"--warm-up=2"}, false, "--warm-up: only with --benchmark", plain},
    {{"--benchmark", "--frame-times", "t.csv"}, true, "", with([](StartOptions& o) {
	     o.benchmarkTime = 10000000, o.frameTimesPath = "t.csv";
     })},
    {{"--frame-times=t.csv"}, false, "--frame-times: only with --benchmark", plain},
    {{"--benchmark", "--frame-times="}, false, "--frame-times ''", plain},
    // The seconds are optional, so they never follow as the next argument:
    // the refusal says how to give them.
    {{"--benchmark", "5"},
     false,
     "unexpected argument '5': give the benchmark's seconds as --benchmark=5",
     plain},
    {{"--benchmark", "x.png"},
     false,
     "unexpected argument 'x.png' (Whorlex reads no files)",
     plain},
};

// Uses EXPECT rather than ASSERT, so one bad row reports each field that differs. A field added to
// StartOptions needs a line here too, or a wrong value in it goes unnoticed.
void expectSame(const StartOptions& parsed, const StartOptions& expected)
{
	EXPECT_EQ(parsed.help, expected.help);
	EXPECT_EQ(parsed.version, expected.version);
	EXPECT_EQ(parsed.copies, expected.copies);
	EXPECT_EQ(parsed.viewWidth, expected.viewWidth);
	EXPECT_EQ(parsed.viewHeight, expected.viewHeight);
	EXPECT_EQ(parsed.fullScreen, expected.fullScreen);
	EXPECT_EQ(parsed.info, expected.info);
	EXPECT_EQ(parsed.benchmarkTime, expected.benchmarkTime);
	EXPECT_EQ(parsed.json, expected.json);
	EXPECT_EQ(parsed.screenshotPath, expected.screenshotPath);
	EXPECT_EQ(parsed.swapInterval, expected.swapInterval);
	EXPECT_EQ(parsed.frameTimesPath, expected.frameTimesPath);
	EXPECT_EQ(parsed.warmUpTime, expected.warmUpTime);
}

TEST(StartOptions, ReadsEveryOptionAndRefusesEveryBadValue)
{
	for (const ParseCase& row : kCases) {
		// Owns the characters that argv points into, so it must be complete before the first
		// pointer is taken: a later insertion could move the strings and leave argv dangling.
		std::vector<std::string> strings = {"whorlex"};
		strings.insert(strings.end(), row.arguments.begin(), row.arguments.end());
		std::vector<char*> argv;
		// By reference, and not const: a copy's buffer would be gone after each turn, and data()
		// gives a `char*` only on a string that may be written to.
		for (std::string& string : strings)
			argv.push_back(string.data());
		// Ends the array as main's argv ends, but is not counted: for `--copies 5` argv has four
		// entries and Parse is told three.
		argv.push_back(nullptr);
		std::string shown;
		for (const std::string& argument : row.arguments)
			shown += " " + argument;
		// Lasts until the end of this turn of the loop, so failures inside expectSame name their
		// command line too.
		SCOPED_TRACE("whorlex" + shown);

		StartOptions options;
		// Stops the whole test at the first row with the wrong outcome, because the checks below
		// depend on which outcome it was.
		ASSERT_EQ(options.Parse(int(strings.size()), argv.data()), row.parses) << options.Error();
		if (row.parses) {
			EXPECT_EQ(options.Error(), "");
			expectSame(options, row.expected);
		} else {
			EXPECT_NE(options.Error().find(row.error), std::string::npos) << options.Error();
			const std::string& error = options.Error();
			// Without the cast, a platform whose char is signed would see bytes from 0x80 up as
			// negative, and so as control characters.
			EXPECT_TRUE(std::none_of(error.begin(), error.end(),
			                         [](char c) { return (unsigned char)c < 0x20 || c == 0x7f; }))
			    << "a control character in: " << error;
			// The row of 5000 nines tests this: its value shrinks to 64 digits and three dots, 67
			// bytes, which leaves at most 132 for the rest.
			EXPECT_LT(error.size(), 200u);
		}
	}
}

// A second parse forgets the first, and the run is one of its own exactly
// when it benchmarks or takes a picture.
TEST(StartOptions, ParsesAfreshAndKnowsRunsOfTheirOwn)
{
	// Arrays rather than literals, since argv holds pointers to writable characters.
	char name[] = "whorlex", copies[] = "--copies=3", benchmark[] = "--benchmark";
	char* first[] = {name, copies, benchmark, nullptr};
	// The same object serves all three parses: copies or a benchmark time left over from the first
	// would fail the checks after the second.
	StartOptions options;
	ASSERT_TRUE(options.Parse(3, first));
	EXPECT_TRUE(options.RunsOnItsOwn());
	char* second[] = {name, nullptr};
	ASSERT_TRUE(options.Parse(1, second));
	EXPECT_EQ(options.copies, 1);
	EXPECT_FALSE(options.RunsOnItsOwn());
	char screenshot[] = "--screenshot=a.png";
	char* third[] = {name, screenshot, nullptr};
	ASSERT_TRUE(options.Parse(2, third));
	EXPECT_TRUE(options.RunsOnItsOwn());
}

// Text a terminal would take as it is stays so; what it would act on, or
// cannot read as UTF-8, is escaped byte by byte.
TEST(StartOptions, ShowsValuesSafelyOnATerminal)
{
	// The malformed rows are a stray byte, a sequence cut short, an overlong form, a surrogate and
	// a code point past U+10FFFF. C2 85 is well formed but encodes a control character, so it is
	// escaped, while C2 A0, a no-break space, stays. A backslash is doubled to keep it distinct
	// from an escape. The limit is 64 bytes: 65 letters lose one and gain dots.
	const struct
	{
		// A std::string, not a `const char*`, so that the row with a NUL inside keeps its full
		// seven bytes.
		std::string value;
		std::string shown;
	} cases[] = {
	    {"plain.png", "plain.png"},
	    {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x9a", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x9a"},
	    {"tab\there", "tab\\there"},
	    {"back\\slash", "back\\\\slash"},
	    {std::string("nul\0end", 7), "nul\\x00end"},
	    {"\xff.png", "\\xff.png"},
	    {"\xc3", "\\xc3"},
	    {"\xc0\xaf", "\\xc0\\xaf"},
	    {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
	    {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
	    {"\xc2\x85", "\\xc2\\x85"},
	    {"\xc2\xa0", "\xc2\xa0"},
	    {std::string(64, 'a'), std::string(64, 'a')},
	    {std::string(65, 'a'), std::string(64, 'a') + "..."},
	};
	for (const auto& c : cases)
		EXPECT_EQ(StartOptions::Shown(c.value), c.shown) << c.value;
}

} // namespace
