// ScreenShot: see ScreenShot.h.
#include "ScreenShot.h"

#include <cstdio>
#include <sstream>

// Reads import's PPM output from a pipe into rows of three-byte pixels, which At and Count then
// look up.
std::string Describe(Rgb color)
{
	std::ostringstream text;
	text << "rgb(" << int(color.red) << ", " << int(color.green) << ", " << int(color.blue) << ")";
	return text.str();
}

ScreenShot ScreenShot::Take()
{
	ScreenShot shot;
	FILE* pipe = popen("import -window root -depth 8 ppm:- 2>/dev/null", "r");
	if (pipe == nullptr)
		return shot;
	int width = 0, height = 0, maximum = 0;
	// The fgetc takes the one whitespace byte between header and pixels.
	if (std::fscanf(pipe, "P6 %d %d %d", &width, &height, &maximum) == 3 && maximum == 255 &&
	    std::fgetc(pipe) != EOF) {
		shot.fPixels.resize(size_t(width) * height * 3);
		if (std::fread(shot.fPixels.data(), 1, shot.fPixels.size(), pipe) == shot.fPixels.size()) {
			// Set only after a full read, so a short one leaves the shot empty.
			shot.fWidth = width;
			shot.fHeight = height;
		}
	}
	pclose(pipe);
	return shot;
}

Rgb ScreenShot::At(int x, int y) const
{
	if (x < 0 || y < 0 || x >= fWidth || y >= fHeight)
		return Rgb{0, 0, 0};
	// In a shot 100 wide, pixel (2, 1) starts at byte (100 + 2) * 3 = 306.
	const uint8_t* pixel = &fPixels[(size_t(y) * fWidth + x) * 3];
	return Rgb{pixel[0], pixel[1], pixel[2]};
}

int ScreenShot::Count(int left, int top, int right, int bottom, Rgb color) const
{
	int count = 0;
	for (int y = top; y <= bottom; y++) {
		for (int x = left; x <= right; x++)
			count += At(x, y) == color;
	}
	return count;
}
