// RaiseRequest: the one line a later copy of a program sends the running copy
// to bring it to the front: "raise", then a space and the later copy's
// activation token when it has a plain one. Written here and read here, so
// both ends agree on it. It must never accept more than one short line: a
// connection that sends anything else is refused, however it goes on.
#ifndef _KIT_RAISE_REQUEST_H
#define _KIT_RAISE_REQUEST_H

#include <cstddef>
#include <string>
#include <string_view>

namespace BPrivate {

class RaiseRequest
{
public:
	// The longest token handed on; a launcher's tokens are far shorter.
	static constexpr size_t kLongestToken = 256;
	// The longest request, its newline included.
	static constexpr size_t kLongestLine = sizeof "raise " - 1 + kLongestToken + 1;

	enum class Reading { Incomplete, Raise, Refused };

	// The line that asks for a raise with the token: without it when the
	// token is not a plain word (printable, no space) of at most kLongestToken
	// bytes, since the window would get no focus from such a token anyway.
	static std::string Line(std::string_view token);
	// What the bytes a connection has sent so far make: Incomplete while they
	// may still become a request; Raise once they are exactly one request,
	// with its token in *token ("" when none); Refused when they can no
	// longer be one (another line, a longer one, anything after the newline).
	static Reading Read(std::string_view received, std::string_view* token);
};

} // namespace BPrivate

#endif
