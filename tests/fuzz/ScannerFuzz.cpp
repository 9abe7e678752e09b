// scanner-fuzz: the number scanner against the C library's fscanf in the C
// locale, read by read: the same success, the same value to the bit and the
// same characters consumed, up to the first read that both refuse (a whole
// number past an int, which "%d" would wrap, the scanner refuses). The
// scanner reads the text twice, from memory and from a stream that answers
// each read with one piece of it, so that the edge of what it has read falls
// inside tokens. The first input byte says which reads are "%d" and which
// "%f" (bit by bit, over and over), the second how long the pieces are; the
// rest is the text.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <sanitizer/common_interface_defs.h>
#include <sys/socket.h>
#include <unistd.h>

#include "NumberScanner.h"

namespace {

struct Outcome
{
	bool read;
	uint32_t bits;
	size_t consumed;
	bool operator==(const Outcome&) const = default;
};

constexpr int readsPerInput = 64;

bool isFloatRead(uint8_t kinds, int n)
{
	return (kinds >> (n % 8) & 1) != 0;
}

uint32_t bitsOf(float f)
{
	uint32_t u;
	std::memcpy(&u, &f, sizeof u);
	return u;
}

std::vector<Outcome> byFscanf(std::string_view text, uint8_t kinds)
{
	std::vector<Outcome> outcomes;
	// An empty text is a file at its end: every read is refused.
	std::FILE* file =
	    text.empty() ? nullptr : fmemopen(const_cast<char*>(text.data()), text.size(), "r");
	for (int n = 0; n < readsPerInput; n++) {
		// "%ld" takes the tokens "%d" takes, without wrapping them.
		long i = 0;
		float f = 0;
		const bool floating = isFloatRead(kinds, n);
		const bool read =
		    file != nullptr &&
		    (floating ? std::fscanf(file, "%f", &f) : std::fscanf(file, "%ld", &i)) == 1 &&
		    (floating || (i >= INT_MIN && i <= INT_MAX));
		outcomes.push_back({read, read ? (floating ? bitsOf(f) : uint32_t(i)) : 0,
		                    read ? size_t(std::ftell(file)) : 0});
		if (!read)
			break;
	}
	if (file != nullptr)
		std::fclose(file);
	return outcomes;
}

std::vector<Outcome> byScanner(NumberScanner& scanner, uint8_t kinds)
{
	std::vector<Outcome> outcomes;
	for (int n = 0; n < readsPerInput; n++) {
		int i = 0;
		float f = 0;
		const bool floating = isFloatRead(kinds, n);
		const bool read = floating ? scanner.readFloat(f) : scanner.readInt(i);
		outcomes.push_back(
		    {read, read ? (floating ? bitsOf(f) : uint32_t(i)) : 0, read ? scanner.consumed() : 0});
		if (!read)
			break;
	}
	return outcomes;
}

// The text through a socket of packets, one piece a packet: every read of it
// answers one piece, as a pipe answers with what has been written so far.
// A thread of its own writes, since the socket holds only so many packets.
std::vector<Outcome> byScannerInPieces(std::string_view text, size_t piece, uint8_t kinds)
{
	int ends[2];
	if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends) != 0) {
		std::perror("scanner-fuzz: socketpair");
		std::abort();
	}
	std::thread writer([&] {
		for (size_t at = 0; at < text.size(); at += piece) {
			if (send(ends[1], text.data() + at, std::min(piece, text.size() - at), MSG_NOSIGNAL) <
			    0)
				break;
		}
		close(ends[1]);
	});
	std::FILE* file = fdopen(ends[0], "r");
	std::vector<Outcome> outcomes;
	{
		NumberScanner scanner(file);
		outcomes = byScanner(scanner, kinds);
	}
	// The writer may still be sending what the reads did not need.
	shutdown(ends[0], SHUT_RD);
	writer.join();
	std::fclose(file);
	return outcomes;
}

void compare(const std::vector<Outcome>& got, const std::vector<Outcome>& expected, const char* how)
{
	if (got == expected)
		return;
	for (size_t n = 0; n < got.size() || n < expected.size(); n++) {
		const Outcome g = n < got.size() ? got[n] : Outcome{};
		const Outcome e = n < expected.size() ? expected[n] : Outcome{};
		if (g == e)
			continue;
		// Said through the sanitizers' report, which the fuzzer keeps when it
		// closes standard error.
		char line[200];
		std::snprintf(line, sizeof line,
		              "scanner-fuzz: read %zu %s: scanner %s %08x after %zu characters, fscanf %s "
		              "%08x after %zu",
		              n, how, g.read ? "read" : "refused", unsigned(g.bits), g.consumed,
		              e.read ? "read" : "refused", unsigned(e.bits), e.consumed);
		__sanitizer_report_error_summary(line);
		break;
	}
	std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 2)
		return 0;
	const uint8_t kinds = data[0];
	const size_t piece = 1 + data[1] % 32;
	const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
	const std::vector<Outcome> expected = byFscanf(text, kinds);
	NumberScanner inMemory(text);
	compare(byScanner(inMemory, kinds), expected, "from memory");
	compare(byScannerInPieces(text, piece, kinds), expected, "in pieces");
	return 0;
}
