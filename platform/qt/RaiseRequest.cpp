// RaiseRequest: reads nothing past kLongestLine bytes, so a connection that
// writes without end costs the running copy no more than that.
#include "RaiseRequest.h"

#include <algorithm>

namespace BPrivate {

namespace {

constexpr std::string_view kVerb = "raise";
constexpr std::string_view kVerbAndSpace = "raise ";

bool IsPlainToken(std::string_view token)
{
	return !token.empty() && token.size() <= RaiseRequest::kLongestToken &&
	       std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c <= '~'; });
}

// Whether a line, without its newline, is a request.
bool IsRequest(std::string_view line, std::string_view* token)
{
	*token = {};
	if (line == kVerb)
		return true;
	if (!line.starts_with(kVerbAndSpace))
		return false;
	*token = line.substr(kVerbAndSpace.size());
	return IsPlainToken(*token);
}

// Whether text can still grow into a request line: a start of "raise ", or
// that and a start of a plain token.
bool MayBecomeRequest(std::string_view text)
{
	if (text.size() <= kVerbAndSpace.size())
		return kVerbAndSpace.starts_with(text);
	std::string_view token;
	return text.size() < RaiseRequest::kLongestLine && IsRequest(text, &token);
}

} // namespace

std::string RaiseRequest::Line(std::string_view token)
{
	if (!IsPlainToken(token))
		return std::string(kVerb) + '\n';
	return std::string(kVerbAndSpace).append(token) + '\n';
}

RaiseRequest::Reading RaiseRequest::Read(std::string_view received, std::string_view* token)
{
	size_t end = received.find('\n');
	if (end == std::string_view::npos)
		return MayBecomeRequest(received) ? Reading::Incomplete : Reading::Refused;
	if (end + 1 != received.size() || !IsRequest(received.substr(0, end), token))
		return Reading::Refused;
	return Reading::Raise;
}

} // namespace BPrivate
