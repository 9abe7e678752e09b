// NumberScanner: reads numbers from a file, or from text in memory, exactly as
// fscanf's "%d" and "%f" read them (same tokens accepted, same values, same
// stopping place on a malformed token), only much faster, but for a whole
// number past the range of an int, which "%d" wraps and this refuses. A file streams
// through a window of its own that is reused as it goes, never held whole.
// Numbers are always read with the C locale's '.' as the decimal point,
// whatever the program's locale. It never reads past the end of its text, and
// allocates nothing for a number of ordinary length.
#ifndef WHORLEX_NUMBERSCANNER_H
#define WHORLEX_NUMBERSCANNER_H

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

class NumberScanner
{
public:
	// The text must outlive the scanner.
	explicit NumberScanner(std::string_view text);
	// Reads the open file through its descriptor, from where that stands, so
	// nothing may have been read through the stream before; the caller
	// closes it. A number is taken as soon as the text after it shows where
	// it ends, so a pipe whose writer stays open is read as far as it goes.
	explicit NumberScanner(std::FILE* file);
	// As above, but the text ends once limit bytes have been read, or as
	// soon as stop, asked before every read of the descriptor, says true.
	NumberScanner(std::FILE* file, size_t limit, bool (*stop)());

	// Each skips white space, then reads one number. False when no number is
	// there (the end of the text, or a token that "%d" / "%f" would refuse,
	// or a whole number an int cannot hold);
	// the value is then meaningless, and so are further reads.
	bool readInt(int& value);
	bool readFloat(float& value);

	// The bytes not read yet (for a file, as long as its size tells): a bound
	// on how many numbers can still come.
	size_t remaining() const;

	// The bytes taken so far: the numbers read and the white space before
	// them.
	size_t consumed() const;

	// The system's reason when reading the file failed, 0 otherwise.
	int errorNumber() const { return fError; }
	// The text ended early: at the limit, or because stop said so.
	bool limitReached() const { return fLimitReached; }
	bool stopped() const { return fStopped; }

private:
	static constexpr size_t windowSize = 1 << 18;
	// More than any token that fscanf refuses needs to be seen.
	static constexpr size_t lookahead = 64;

	// The white space of fscanf: space, tab, line feed, vertical tab, form
	// feed and carriage return.
	static bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
	// Works on a copy of the position: a store through a char may alias the
	// scanner's own fields, which would keep them out of registers.
	void skipSpace()
	{
		const char* at = fNext;
		const char* const end = fEnd;
		while (at < end && isSpace(*at))
			at++;
		fNext = at;
	}
	void refill();
	void prepare();
	bool scanInt(int& value, const char*& end) const;
	bool scanPlainDecimal(float& value, const char*& end) const;
	bool scanOtherFloat(float& value, const char*& end) const;
	bool scanFloatToken(const char*& end, bool& plainDecimal) const;
	bool scanWord(const char*& at, std::string_view word) const;
	const char* scanMantissa(const char* at, bool hex, bool& gotDigit) const;
	const char* scanExponent(const char* at) const;

	std::FILE* fFile = nullptr;
	size_t fCapacity = 0;
	std::unique_ptr<char[]> fWindow;
	size_t fUnread = 0;
	// Bytes of the text, or read from the file, so far.
	size_t fTaken = 0;
	bool fAtEnd = true;
	int fError = 0;
	size_t fLimit = SIZE_MAX;
	bool (*fStop)() = nullptr;
	bool fLimitReached = false;
	bool fStopped = false;
	const char* fNext;
	const char* fEnd;
};

#endif
