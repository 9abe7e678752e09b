// NumberScanner: see NumberScanner.h. The token rules follow what the C
// library's fscanf collects before it converts: an optional sign; then "nan",
// "inf" or "infinity" in any case (a word cut short is refused); or a
// hexadecimal number after "0x" (at least one character after the prefix, a
// 'p' exponent only after a digit); or decimal digits with one point and an
// 'e' exponent after a digit. An exponent marker and its sign are taken even
// with no digits after them, and the number then ends before them. The
// collected token is converted as strtof would convert it alone; the common
// plain decimal goes through std::from_chars, which rounds the same way.
#include "NumberScanner.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

bool isDigit(char c)
{
	return c >= '0' && c <= '9';
}

// Letters are folded by hand: the C library's tables follow the locale.
char lower(char c)
{
	return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isHexDigit(char c)
{
	return isDigit(c) || (lower(c) >= 'a' && lower(c) <= 'f');
}

// The C locale, so that a program whose locale writes decimal commas still
// reads the model's decimal points.
locale_t cLocale()
{
	static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
	return locale;
}

// What strtof makes of the token on its own, as fscanf converts it.
float convertAlone(const char* start, const char* end)
{
	const size_t length = end - start;
	char small[64];
	std::string large;
	char* copy = small;
	if (length >= sizeof small) {
		large.assign(start, length);
		copy = large.data();
	} else {
		std::char_traits<char>::copy(small, start, length);
		small[length] = '\0';
	}
	return strtof_l(copy, nullptr, cLocale());
}

// A token of digits, point and complete exponent, with an optional sign.
float convertDecimal(const char* start, const char* end)
{
	const char* from = *start == '+' ? start + 1 : start;
	float value = 0;
	const std::from_chars_result result = std::from_chars(from, end, value);
	if (result.ec != std::errc() || result.ptr != end)
		return convertAlone(start, end);
	return value;
}

// Powers of ten that a float holds exactly (5 to the 10th still fits its 24
// bits).
constexpr float exactPowersOfTen[11] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                        1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// The largest whole number below which a float holds every integer.
constexpr uint64_t exactMantissa = uint64_t(1) << 24;

} // namespace

NumberScanner::NumberScanner(std::string_view text)
    : fTaken(text.size()), fNext(text.data()), fEnd(text.data() + text.size())
{
}

NumberScanner::NumberScanner(std::FILE* file) : NumberScanner(file, SIZE_MAX, nullptr)
{
}

NumberScanner::NumberScanner(std::FILE* file, size_t limit, bool (*stop)())
    : fFile(file), fCapacity(windowSize), fWindow(new char[windowSize]), fAtEnd(false),
      fLimit(limit), fStop(stop)
{
	struct stat status;
	if (fstat(fileno(file), &status) == 0 && status.st_size > 0)
		fUnread = status.st_size;
	fNext = fEnd = fWindow.get();
	refill();
}

size_t NumberScanner::remaining() const
{
	return size_t(fEnd - fNext) + fUnread;
}

size_t NumberScanner::consumed() const
{
	return fTaken - size_t(fEnd - fNext);
}

// Moves what is left of the window to its front and reads on after it, with
// one read of the descriptor: a pipe then gives what its writer has sent so
// far, as fscanf takes it, rather than waiting for a full window. A window
// full of one token grows, so no token is ever cut. At the limit, or once
// stop says so, the text ends where it stands.
void NumberScanner::refill()
{
	const size_t kept = fEnd - fNext;
	if (kept == fCapacity) {
		std::unique_ptr<char[]> larger(new char[2 * fCapacity]);
		std::memcpy(larger.get(), fNext, kept);
		fWindow = std::move(larger);
		fCapacity *= 2;
	} else if (kept > 0) {
		std::memmove(fWindow.get(), fNext, kept);
	}
	const size_t room = std::min(fCapacity - kept, fLimit - fTaken);
	fStopped = fStop != nullptr && fStop();
	fLimitReached = room == 0;
	ssize_t got = 0;
	while (!fStopped && !fLimitReached &&
	       (got = ::read(fileno(fFile), fWindow.get() + kept, room)) < 0 && errno == EINTR) {
	}
	if (got <= 0) {
		fAtEnd = true;
		// A directory opens but cannot be read.
		if (got < 0)
			fError = errno;
		got = 0;
	}
	fTaken += got;
	fUnread = fUnread > size_t(got) ? fUnread - got : 0;
	fNext = fWindow.get();
	fEnd = fNext + kept + got;
}

// Skips white space, reading on as needed, until a number's first character
// is in the window with enough after it to tell any token that fscanf would
// refuse, or with white space after it, which ends any token.
void NumberScanner::prepare()
{
	for (;;) {
		skipSpace();
		if (fAtEnd || size_t(fEnd - fNext) >= lookahead)
			return;
		if (fNext < fEnd && std::find_if(fNext, fEnd, isSpace) != fEnd)
			return;
		refill();
	}
}

bool NumberScanner::readInt(int& value)
{
	for (;;) {
		prepare();
		const char* end = nullptr;
		if (!scanInt(value, end))
			return false;
		if (end == fEnd && !fAtEnd) {
			refill();
			continue;
		}
		fNext = end;
		return true;
	}
}

bool NumberScanner::readFloat(float& value)
{
	for (;;) {
		prepare();
		const char* end = nullptr;
		if (!scanPlainDecimal(value, end) && !scanOtherFloat(value, end))
			return false;
		if (end == fEnd && !fAtEnd) {
			refill();
			continue;
		}
		fNext = end;
		return true;
	}
}

bool NumberScanner::scanInt(int& value, const char*& end) const
{
	const char* at = fNext;
	if (at < fEnd && (*at == '+' || *at == '-'))
		at++;
	const char* digits = at;
	int small = 0;
	while (at < fEnd && isDigit(*at) && at - digits < 9)
		small = small * 10 + (*at++ - '0');
	if (at == digits)
		return false;
	end = at;
	if (at == fEnd || !isDigit(*at)) {
		value = *fNext == '-' ? -small : small;
		return true;
	}
	while (at < fEnd && isDigit(*at))
		at++;
	end = at;
	// "%d" would keep the low 32 bits of what strtol made of the digits, so
	// 4294967298 would come out as 2: a number past an int is refused.
	const char* from = *fNext == '+' ? fNext + 1 : fNext;
	int whole = 0;
	if (std::from_chars(from, at, whole).ec != std::errc())
		return false;
	value = whole;
	return true;
}

// Every token but the plain decimal: hexadecimal, "nan", "inf", a cut
// exponent, a leading '+' before something from_chars cannot read.
bool NumberScanner::scanOtherFloat(float& value, const char*& end) const
{
	bool plainDecimal = false;
	if (!scanFloatToken(end, plainDecimal))
		return false;
	value = plainDecimal ? convertDecimal(fNext, end) : convertAlone(fNext, end);
	return true;
}

// The common token, an optional sign, digits with one point and perhaps a
// complete exponent, read in one pass. Where the digits and the power of ten
// are both exact in a float, one division or multiplication rounds once and so
// gives the correctly rounded value, as strtof does (Clinger's fast path);
// longer tokens go to from_chars. Anything else is left to the general path,
// taking nothing.
bool NumberScanner::scanPlainDecimal(float& value, const char*& end) const
{
	const char* at = fNext;
	const bool negative = at < fEnd && *at == '-';
	if (at < fEnd && (*at == '-' || *at == '+'))
		at++;
	const char* start = at;
	uint64_t mantissa = 0;
	int digits = 0;
	int exponent = 0;
	for (; at < fEnd && isDigit(*at); at++, digits++)
		mantissa = mantissa * 10 + (*at - '0');
	if (at < fEnd && lower(*at) == 'x' && digits == 1 && *start == '0')
		return false;
	if (at < fEnd && *at == '.') {
		for (at++; at < fEnd && isDigit(*at); at++, digits++, exponent--)
			mantissa = mantissa * 10 + (*at - '0');
	}
	if (digits == 0 || digits > 18)
		return false;
	if (at < fEnd && lower(*at) == 'e') {
		const char* e = at + 1;
		const bool down = e < fEnd && *e == '-';
		if (e < fEnd && (*e == '-' || *e == '+'))
			e++;
		// Four digits are as far as this path goes; longer exponents are the
		// general path's.
		int power = 0;
		const char* powerStart = e;
		for (; e < fEnd && isDigit(*e) && e - powerStart < 5; e++)
			power = power * 10 + (*e - '0');
		if (e == powerStart || e - powerStart > 4)
			return false;
		exponent += down ? -power : power;
		at = e;
	}
	if (mantissa <= exactMantissa && exponent >= -10 && exponent <= 10) {
		const float exact = float(mantissa);
		const float magnitude =
		    exponent < 0 ? exact / exactPowersOfTen[-exponent] : exact * exactPowersOfTen[exponent];
		value = negative ? -magnitude : magnitude;
	} else {
		value = convertDecimal(fNext, at);
	}
	end = at;
	return true;
}

// Finds where fscanf's "%f" token starting at fNext ends; false when fscanf
// would refuse it. plainDecimal tells that from_chars reads it whole.
bool NumberScanner::scanFloatToken(const char*& end, bool& plainDecimal) const
{
	const char* at = fNext;
	if (at < fEnd && (*at == '+' || *at == '-'))
		at++;
	if (at == fEnd)
		return false;
	if (lower(*at) == 'n') {
		end = at;
		return scanWord(end, "nan");
	}
	if (lower(*at) == 'i') {
		if (!scanWord(at, "inf"))
			return false;
		end = at;
		return end == fEnd || lower(*end) != 'i' || scanWord(end, "inity");
	}
	bool gotDigit = false;
	if (at + 1 < fEnd && at[0] == '0' && lower(at[1]) == 'x') {
		end = scanMantissa(at + 2, true, gotDigit);
		return end != at + 2;
	}
	end = scanMantissa(at, false, gotDigit);
	if (!gotDigit)
		return false;
	plainDecimal = lower(end[-1]) != 'e' && end[-1] != '+' && end[-1] != '-';
	return true;
}

// Takes the word, in any case, or refuses it.
bool NumberScanner::scanWord(const char*& at, std::string_view word) const
{
	for (char c : word) {
		if (at == fEnd || lower(*at) != c)
			return false;
		at++;
	}
	return true;
}

// The digits with at most one point, then the exponent after its letter:
// 'e' for a decimal number, 'p' for a hexadecimal one.
const char* NumberScanner::scanMantissa(const char* at, bool hex, bool& gotDigit) const
{
	const char exponentLetter = hex ? 'p' : 'e';
	bool gotPoint = false;
	while (at < fEnd) {
		if (hex ? isHexDigit(*at) : isDigit(*at))
			gotDigit = true;
		else if (*at == '.' && !gotPoint)
			gotPoint = true;
		else if (lower(*at) == exponentLetter && gotDigit)
			return scanExponent(at + 1);
		else
			break;
		at++;
	}
	return at;
}

// After the marker: one sign at most, then decimal digits.
const char* NumberScanner::scanExponent(const char* at) const
{
	if (at < fEnd && (*at == '+' || *at == '-'))
		at++;
	while (at < fEnd && isDigit(*at))
		at++;
	return at;
}
