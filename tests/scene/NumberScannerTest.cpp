// The model reader must read exactly what fscanf's "%d" and "%f" read: the
// same values to the bit, and the same place to stop on a malformed token;
// only a whole number past an int, which "%d" would wrap, is refused. Every
// case runs both over the same text and compares them read by read.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <sys/socket.h>

#include "ModelFilePipe.h"
#include "NumberScanner.h"
#include "TempFolder.h"

namespace {

// One read's outcome: whether a number came, and its bits.
struct Outcome
{
	bool read;
	unsigned bits;
	bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
	return out << (o.read ? "read " : "refused ") << std::hex << o.bits;
}

unsigned bitsOf(float f)
{
	unsigned u;
	std::memcpy(&u, &f, sizeof u);
	return u;
}

// pattern: 'f' for a "%f" read, 'd' for "%d", in turn until the pattern ends
// or a read is refused (a reader of the model stops there).
std::vector<Outcome> byFscanf(const std::string& text, const std::string& pattern)
{
	std::vector<Outcome> outcomes;
	std::FILE* file = std::tmpfile();
	std::fwrite(text.data(), 1, text.size(), file);
	std::rewind(file);
	for (char kind : pattern) {
		// "%ld" takes the tokens "%d" takes, without wrapping them.
		long i = 0;
		float f = 0;
		const bool read =
		    (kind == 'f' ? std::fscanf(file, "%f", &f) : std::fscanf(file, "%ld", &i)) == 1 &&
		    (kind == 'f' || (i >= INT_MIN && i <= INT_MAX));
		outcomes.push_back({read, read ? (kind == 'f' ? bitsOf(f) : unsigned(i)) : 0});
		if (!read)
			break;
	}
	std::fclose(file);
	return outcomes;
}

std::vector<Outcome> readPattern(NumberScanner& scanner, const std::string& pattern)
{
	std::vector<Outcome> outcomes;
	for (char kind : pattern) {
		int i = 0;
		float f = 0;
		const bool read = kind == 'f' ? scanner.readFloat(f) : scanner.readInt(i);
		outcomes.push_back({read, read ? (kind == 'f' ? bitsOf(f) : unsigned(i)) : 0});
		if (!read)
			break;
	}
	return outcomes;
}

std::vector<Outcome> byScanner(const std::string& text, const std::string& pattern)
{
	NumberScanner scanner(text);
	return readPattern(scanner, pattern);
}

void expectSameAsFscanf(const std::string& text, const std::string& pattern)
{
	SCOPED_TRACE(testing::Message() << "\"" << text << "\" read as " << pattern);
	const std::vector<Outcome> expected = byFscanf(text, pattern);
	EXPECT_EQ(byScanner(text, pattern), expected);
}

// Each token is followed by " 7" and read as a float, then an int, then a
// float: so the test sees where the reader stopped, too.
TEST(NumberScannerFloat, MatchesFscanfOnTrickyTokens)
{
	const char* tokens[] = {
	    "+1.5",
	    "-0",
	    "1e-45",
	    "1e39",
	    "0x1p3",
	    "nan",
	    "-inf",
	    "infinity",
	    ".5",
	    "5.",
	    "1e",
	    "--1",
	    "12abc",
	    "1.5",
	    "-2.25e+3",
	    "3.4028235e38",
	    "3.4028236e38",
	    "1e-50",
	    "7e-46",
	    "1.17549435e-38",
	    "0.1",
	    "16777217",
	    "1.00000006",
	    "0x1.fffffep127",
	    "0x1.ffffffp127",
	    "0X1P-2",
	    "0x.8",
	    "0x.",
	    "0x",
	    "0xg",
	    "0xp3",
	    "0x1p",
	    "0x1p+",
	    "0x1p+-2",
	    "0x1e5",
	    "0x1.8p1.5",
	    "-0x.",
	    "INF",
	    "Infinity",
	    "infin",
	    "infx",
	    "NaN",
	    "nan(12)",
	    "nan(",
	    "-nan",
	    "na",
	    "+",
	    "-",
	    ".",
	    "-.",
	    ".e1",
	    "1e+",
	    "1e-+2",
	    "1ex",
	    "1e5e3",
	    "5..",
	    "1.5.5",
	    "00x1",
	    "1x1",
	    "+-1",
	    "-+1",
	    "1e0000000000000000005",
	    "1e-99999999999999999",
	    "0x1p99999",
	    "000000000000000000000000000000000000000000000000000000000000000001.5",
	    "1.000000000000000000000000000000000000000000000000000000000000000000001",
	    "123456789012345678901234567890",
	    "",
	    "   ",
	    "\t\n\v\f\r8",
	    "#",
	    "\x01",
	};
	for (const char* token : tokens)
		expectSameAsFscanf(std::string(token) + " 7 2.5", "fdf");
	for (const char* token : tokens)
		expectSameAsFscanf(token, "f");
}

TEST(NumberScannerInt, MatchesFscanfOnTrickyTokens)
{
	const char* tokens[] = {
	    "0",
	    "+12",
	    "-0",
	    "--1",
	    "12abc",
	    "-",
	    "+",
	    "007",
	    "0x10",
	    "1.5",
	    "1e3",
	    "2147483647",
	    "2147483648",
	    "-2147483648",
	    "-2147483649",
	    "4294967297",
	    "4294967298",
	    "99999999999999999999",
	    "-99999999999999999999",
	    "9223372036854775807",
	    "9223372036854775808",
	    "2000000000",
	    "",
	    " ",
	    "\n\n42",
	    "x",
	};
	for (const char* token : tokens)
		expectSameAsFscanf(std::string(token) + " 7 2.5", "ddf");
}

// Random texts over the characters that matter to numbers find the cases no
// list thinks of.
TEST(NumberScannerMixed, MatchesFscanfOnRandomText)
{
	const std::string alphabet = "0123456789+-.eEpPxXaAfFiInNtTyY \t\n";
	std::mt19937 random(20240601);
	std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
	std::uniform_int_distribution<int> length(1, 24);
	std::uniform_int_distribution<int> kind(0, 1);
	for (int n = 0; n < 20000; n++) {
		std::string text;
		for (int c = length(random); c > 0; c--)
			text += alphabet[pick(random)];
		std::string pattern;
		for (int r = 0; r < 6; r++)
			pattern += kind(random) != 0 ? 'f' : 'd';
		expectSameAsFscanf(text, pattern);
		if (HasFailure())
			return;
	}
}

// A file streams through a window that is refilled as it goes: numbers that
// straddle its edges, and one longer than the whole window, must come out as
// fscanf reads them from the same file.
TEST(NumberScannerFile, ReadsAcrossTheWindowsEdges)
{
	const char* tokens[] = {"1.5",         "-0.25",        "+3",       "1e-7", "0x1.8p3",
	                        "nan",         "-inf",         "infinity", "7",    "123456789",
	                        "-2147483648", "3.4028235e38", "1e",       ".5"};
	const char* spaces[] = {" ", "\n", "\t", "\r\n", "   "};
	std::mt19937 random(99);
	std::string text;
	std::string pattern;
	for (int n = 0; n < 120000; n++) {
		const size_t t = random() % std::size(tokens);
		text += tokens[t];
		text += spaces[random() % std::size(spaces)];
		pattern += t == 2 || t == 8 || t == 9 || t == 10 ? 'd' : 'f';
		if (n == 60000) {
			text += "0." + std::string(700000, '3') + " ";
			pattern += 'f';
		}
	}
	const TempFolder folder;
	const std::string path = folder.write("numbers.data", text);

	std::FILE* file = std::fopen(path.c_str(), "r");
	ASSERT_NE(file, nullptr);
	NumberScanner scanner(file);
	const std::vector<Outcome> outcomes = readPattern(scanner, pattern);
	float extra = 0;
	EXPECT_FALSE(scanner.readFloat(extra)) << "the end of the file ends the numbers";
	std::fclose(file);

	const std::vector<Outcome> expected = byFscanf(text, pattern);
	ASSERT_EQ(outcomes.size(), expected.size());
	for (size_t n = 0; n < outcomes.size(); n++)
		ASSERT_EQ(outcomes[n], expected[n]) << "number " << n;
}

// The text ends at the limit, or where the stop said so, as if the file
// ended there; the scanner tells which.
TEST(NumberScannerFile, EndsAtItsLimitOrWhenToldToStop)
{
	const TempFolder folder;
	const std::string path = folder.write("numbers.data", "1 2 3 4 5 6 7 8 9\n");
	struct Case
	{
		const char* name;
		size_t limit;
		bool (*stop)();
		int numbers;
		bool limitReached, stopped;
	};
	const Case cases[] = {
	    {"no limit", SIZE_MAX, nullptr, 9, false, false},
	    {"six bytes", 6, nullptr, 3, true, false},
	    {"the whole file", 18, nullptr, 9, true, false},
	    {"one byte past it", 19, nullptr, 9, false, false},
	    {"stopped", SIZE_MAX, [] { return true; }, 0, false, true},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		std::FILE* file = std::fopen(path.c_str(), "r");
		ASSERT_NE(file, nullptr);
		NumberScanner scanner(file, c.limit, c.stop);
		int numbers = 0;
		for (int value = 0; scanner.readInt(value); numbers++)
			EXPECT_EQ(value, numbers + 1);
		std::fclose(file);
		EXPECT_EQ(numbers, c.numbers);
		EXPECT_EQ(scanner.limitReached(), c.limitReached);
		EXPECT_EQ(scanner.stopped(), c.stopped);
	}
}

// A stream read in pieces, as a pipe gives what its writer sent so far: each
// read of a socket of packets answers one piece. A number is taken once the
// text after it shows where it ends, so the reads cover the whole text before
// the writer closes, wherever the pieces' edges cut the tokens.
TEST(NumberScannerFile, TakesEachNumberOnceItsEndIsSeen)
{
	const std::string text = "12 -3.25e-2\t0x1.8p3 nan -inf\n.5 +7 infinity 1e+ 9 ";
	const std::string pattern = "dfffffdffd";
	const std::vector<Outcome> expected = byFscanf(text, pattern);
	for (size_t size : {1, 2, 3, 5, 8, 64}) {
		SCOPED_TRACE(testing::Message() << "pieces of " << size);
		std::vector<std::string> pieces;
		for (size_t at = 0; at < text.size(); at += size)
			pieces.push_back(text.substr(at, size));
		int ends[2];
		ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), 0);
		std::FILE* file = fdopen(ends[0], "r");
		ModelFilePipe writer(ends[1], pieces);
		NumberScanner scanner(file);
		const std::vector<Outcome> outcomes = readPattern(scanner, pattern);
		writer.done();
		EXPECT_EQ(outcomes, expected);
		EXPECT_EQ(scanner.consumed(), text.size() - 1);
		EXPECT_FALSE(writer.closedFirst()) << "the scanner waited for the end of the stream";
		std::fclose(file);
	}
}

} // namespace

namespace {

// A model may pad its numbers with zeros. Such a token, longer than what the
// scanner looks ahead before a number, is cut by the end of a read wherever
// it stands; it is still one number, however the reads fall.
const std::string kPadded = std::string(100, '0') + "42";
const std::string kPaddedFloat = "0." + std::string(100, '0') + "5";

// The pipe: the text in two pieces, cut at every place, each answered by a
// read of its own.
TEST(NumberScannerFile, LongTokensCutByAPipeReadAreOneNumber)
{
	const std::string text = "1 " + kPadded + " -" + kPadded + " " + kPaddedFloat + " 3\n";
	const std::string pattern = "dddfd";
	const std::vector<Outcome> expected = byFscanf(text, pattern);
	for (size_t cut = 1; cut < text.size(); cut++) {
		SCOPED_TRACE(testing::Message() << "cut after " << cut << " bytes");
		int ends[2];
		ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), 0);
		std::FILE* file = fdopen(ends[0], "r");
		ModelFilePipe writer(ends[1], {text.substr(0, cut), text.substr(cut)});
		NumberScanner scanner(file);
		const std::vector<Outcome> outcomes = readPattern(scanner, pattern);
		writer.done();
		std::fclose(file);
		ASSERT_EQ(outcomes, expected);
	}
}

// The file: padded integers of many lengths, across the edges of the
// scanner's window, wherever they fall.
TEST(NumberScannerFile, LongTokensAcrossTheWindowsEdgesAreOneNumber)
{
	std::string text;
	std::string pattern;
	for (int n = 0; text.size() < 3'000'000; n++) {
		text += std::string(64 + n % 200, '0') + std::to_string(n) + (n % 2 != 0 ? "\n" : " ");
		pattern += 'd';
	}
	const TempFolder folder;
	const std::string path = folder.write("padded.data", text);
	std::FILE* file = std::fopen(path.c_str(), "r");
	ASSERT_NE(file, nullptr);
	NumberScanner scanner(file);
	const std::vector<Outcome> outcomes = readPattern(scanner, pattern);
	std::fclose(file);
	const std::vector<Outcome> expected = byFscanf(text, pattern);
	ASSERT_EQ(outcomes.size(), expected.size());
	for (size_t n = 0; n < outcomes.size(); n++)
		ASSERT_EQ(outcomes[n], expected[n]) << "number " << n;
}

} // namespace
