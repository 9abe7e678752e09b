// RaiseRequestTest: the single-launch request line, as the running copy reads
// it a piece at a time and as a later copy writes it.
#include "RaiseRequest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using BPrivate::RaiseRequest;
using Reading = RaiseRequest::Reading;

// This and the next string sit on either side of the length limit, one exactly at it and one a
// character past it, so an off-by-one in reading or in writing fails a test.
const std::string kLongest(RaiseRequest::kLongestToken, 't');
const std::string kTooLong(RaiseRequest::kLongestToken + 1, 't');

struct ReadCase
{
	const char* label;
	// A std::string and not a C string, so that a row can hold a zero byte: "raise\0\n" is given
	// with its length, 7, as without it the text would end at "raise" and read as Incomplete.
	std::string received;
	Reading reading;
	// Compared for Raise rows only; in the other rows the empty text is a filler.
	std::string token; // when it is a raise
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadCase; a failing row is then named by its label.
void PrintTo(const ReadCase& test, std::ostream* out)
{
	*out << test.label;
}

class RaiseRequestRead : public testing::TestWithParam<ReadCase>
{
};

TEST_P(RaiseRequestRead, TellsRequestsFromWhatMayBecomeOneAndFromTheRest)
{
	// Starts as a value no row expects, so "raise\n" passes only if Read sets the token to empty
	// itself.
	std::string_view token = "unset";
	Reading reading = RaiseRequest::Read(GetParam().received, &token);
	EXPECT_EQ(reading, GetParam().reading);
	if (reading == Reading::Raise) {
		EXPECT_EQ(token, GetParam().token);
	}
}

// Incomplete means that more bytes could still complete a request. "raise " plus the longest token
// lacks only its newline, while one character more is Refused without waiting for a newline.
INSTANTIATE_TEST_SUITE_P(
    Lines, RaiseRequestRead,
    testing::Values(ReadCase{"nothing yet", "", Reading::Incomplete, ""},
                    ReadCase{"a start of the verb", "rai", Reading::Incomplete, ""},
                    ReadCase{"the verb", "raise", Reading::Incomplete, ""},
                    ReadCase{"the verb and a space", "raise ", Reading::Incomplete, ""},
                    ReadCase{"a start of a token", "raise launcher", Reading::Incomplete, ""},
                    ReadCase{"the longest token", "raise " + kLongest, Reading::Incomplete, ""},
                    ReadCase{"a plain raise", "raise\n", Reading::Raise, ""},
                    ReadCase{"a raise with a token", "raise launcher-42\n", Reading::Raise,
                             "launcher-42"},
                    ReadCase{"a raise with the longest token", "raise " + kLongest + "\n",
                             Reading::Raise, kLongest},
                    ReadCase{"a token too long", "raise " + kTooLong, Reading::Refused, ""},
                    ReadCase{"a line too long", "raise " + kTooLong + "\n", Reading::Refused, ""},
                    ReadCase{"an empty token", "raise \n", Reading::Refused, ""},
                    ReadCase{"two words", "raise two words\n", Reading::Refused, ""},
                    ReadCase{"a control character", "raise a\tb\n", Reading::Refused, ""},
                    ReadCase{"a carriage return", "raise\r\n", Reading::Refused, ""},
                    ReadCase{"another verb", "Raise\n", Reading::Refused, ""},
                    ReadCase{"another word", "hello", Reading::Refused, ""},
                    ReadCase{"more after the line", "raise\nr", Reading::Refused, ""},
                    ReadCase{"two requests", "raise\nraise\n", Reading::Refused, ""},
                    ReadCase{"a zero byte", std::string("raise\0\n", 7), Reading::Refused, ""}));

TEST(RaiseRequest, LineCarriesOnlyAPlainTokenOfBoundedLength)
{
	EXPECT_EQ(RaiseRequest::Line("launcher-42"), "raise launcher-42\n");
	EXPECT_EQ(RaiseRequest::Line(kLongest), "raise " + kLongest + "\n");
	// The space goes along with the empty token, since Read refuses "raise \n".
	EXPECT_EQ(RaiseRequest::Line(""), "raise\n");
	EXPECT_EQ(RaiseRequest::Line(kTooLong), "raise\n");
	// An unfit token costs only itself: the request still goes out as a plain raise, where "raise
	// two words\n" would be refused by Read.
	EXPECT_EQ(RaiseRequest::Line("two words"), "raise\n");
	EXPECT_EQ(RaiseRequest::Line("line\nbreak"), "raise\n");
}

} // namespace
