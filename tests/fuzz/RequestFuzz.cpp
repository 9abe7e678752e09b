// request-fuzz: the single-launch request reader against a regular
// expression of the one line it accepts, on every prefix of the input, as the
// bytes of a connection arrive: a prefix it refuses stays refused however the
// bytes go on, a raise comes only with the whole line and its token, and it
// asks for more only while the bytes can still become the line. Then the line
// that a later copy writes with the input as its token is always read back as
// a raise, with the token when it is a plain one.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

#include <sanitizer/common_interface_defs.h>

#include "RaiseRequest.h"

namespace {

using BPrivate::RaiseRequest;
using Reading = RaiseRequest::Reading;

const std::string kLongest = std::to_string(RaiseRequest::kLongestToken);

// The one line accepted, and what can still grow into it: a start of the
// line, short of its newline.
const std::regex& requestLine()
{
	static const std::regex line("raise( ([!-~]{1," + kLongest + "}))?\n");
	return line;
}

const std::regex& startOfLine()
{
	static const std::regex start("(r(a(i(s(e( [!-~]{0," + kLongest + "})?)?)?)?)?)?");
	return start;
}

[[noreturn]] void fail(const char* what, size_t length)
{
	char line[160];
	std::snprintf(line, sizeof line, "request-fuzz: %s, after %zu bytes", what, length);
	__sanitizer_report_error_summary(line);
	std::abort();
}

// The readings of the prefixes go: those that may still grow into the line,
// then at most one raise, then refusals. The patterns are asked only where the
// readings change, so that long inputs take the fuzzer no more time than that.
void checkPrefixes(std::string_view input)
{
	size_t incomplete = 0; // how many prefixes, from the empty one on, ask for more
	std::optional<size_t> raisedAt;
	std::string_view raisedToken;
	Reading previous = Reading::Incomplete;
	for (size_t length = 0; length <= input.size(); length++) {
		std::string_view token;
		const Reading reading = RaiseRequest::Read(input.substr(0, length), &token);
		if (previous != Reading::Incomplete && reading != Reading::Refused)
			fail("accepted more after a raise or a refusal", length);
		if (reading == Reading::Incomplete && length != incomplete)
			fail("asked for more after a refusal", length);
		if (reading == Reading::Incomplete)
			incomplete = length + 1;
		if (reading == Reading::Raise) {
			raisedAt = length;
			raisedToken = token;
		}
		previous = reading;
	}
	auto startsTheLine = [input](size_t length) {
		const std::string_view prefix = input.substr(0, length);
		return std::regex_match(prefix.begin(), prefix.end(), startOfLine());
	};
	if (incomplete > 0 && !startsTheLine(incomplete - 1))
		fail("asked for more of what is no request", incomplete - 1);
	if (incomplete <= input.size() && startsTheLine(incomplete))
		fail("refused the start of a request", incomplete);
	// A request line ends at the first newline, or there is none.
	const size_t newline = input.find('\n');
	const std::string_view line = input.substr(0, newline == input.npos ? 0 : newline + 1);
	std::match_results<std::string_view::const_iterator> match;
	const bool isLine = std::regex_match(line.begin(), line.end(), match, requestLine());
	if (isLine != (raisedAt == line.size()))
		fail(isLine ? "no raise for the whole line" : "a raise for no request line", line.size());
	if (isLine && raisedToken != match[2].str())
		fail("a raise with another token", line.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string_view input(reinterpret_cast<const char*>(data), size);
	checkPrefixes(input);
	const std::string line = RaiseRequest::Line(input);
	std::string_view token;
	if (RaiseRequest::Read(line, &token) != Reading::Raise)
		fail("the line of a later copy is refused", line.size());
	const bool plain = std::regex_match("raise " + std::string(input) + "\n", requestLine());
	if (token != (plain ? input : std::string_view()))
		fail("the line of a later copy carries another token", line.size());
	return 0;
}
