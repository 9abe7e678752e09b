// ScreenShot: the whole virtual screen as ImageMagick's import sees it, the
// way a person would look at it. Pixels are read from a binary PPM.
#ifndef WHORLEX_SCREENSHOT_H
#define WHORLEX_SCREENSHOT_H

#include <cstdint>
#include <string>
#include <vector>

struct Rgb
{
	uint8_t red;
	uint8_t green;
	uint8_t blue;

	bool operator==(const Rgb& other) const = default;
};

// For readable failures.
std::string Describe(Rgb color);

class ScreenShot
{
public:
	// Empty (Width 0) when import fails.
	static ScreenShot Take();

	int Width() const { return fWidth; }
	int Height() const { return fHeight; }
	// Black outside the screen.
	Rgb At(int x, int y) const;
	// How many pixels of the rectangle (inclusive) have the colour.
	int Count(int left, int top, int right, int bottom, Rgb color) const;

private:
	int fWidth = 0;
	int fHeight = 0;
	std::vector<uint8_t> fPixels;
};

#endif
