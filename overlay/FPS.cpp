// FPS: see FPS.h.
#include "FPS.h"

#include <GL/gl.h>

#include <cstdint>

void FPS::drawChar(float x, float y, int glyph)
{
	// Which segments light, in the columns a (top), b (upper right), c (lower
	// right), d (bottom), e (lower left), f (upper left), g (middle).
	static const unsigned char numbers[13][7] = {
	    {1, 1, 1, 1, 1, 1, 0}, // 0
	    {0, 1, 1, 0, 0, 0, 0}, // 1
	    {1, 1, 0, 1, 1, 0, 1}, // 2
	    {1, 1, 1, 1, 0, 0, 1}, // 3
	    {0, 1, 1, 0, 0, 1, 1}, // 4
	    {1, 0, 1, 1, 0, 1, 1}, // 5
	    {1, 0, 1, 1, 1, 1, 1}, // 6
	    {1, 1, 1, 0, 0, 0, 0}, // 7
	    {1, 1, 1, 1, 1, 1, 1}, // 8
	    {1, 1, 1, 0, 0, 1, 1}, // 9
	    {1, 0, 0, 0, 1, 1, 1}, // F
	    {1, 1, 0, 0, 1, 1, 1}, // P
	    {1, 0, 1, 1, 0, 1, 1}, // S
	};
	static const float size = 1.0;
	static const float gap = 0.03;
	static const float y3 = 0.0;
	// Every segment end sits gap inside the glyph's corners and middle line.
	static const float x0 = -size * 0.25;
	static const float x1 = -size * 0.25 + gap;
	static const float x2 = -x1;
	static const float x3 = -x0;
	static const float y0 = size * 0.5;
	static const float y1 = size * 0.5 - gap;
	static const float y2 = y3 + gap;
	static const float y4 = -y2;
	static const float y5 = -y1;
	static const float y6 = -y0;
	// Each segment's two ends, in the order they are sent.
	static const float segments[7][4] = {
	    {x1, y0, x2, y0}, // a
	    {x3, y1, x3, y2}, // b
	    {x3, y4, x3, y5}, // c
	    {x1, y6, x2, y6}, // d
	    {x0, y5, x0, y4}, // e
	    {x0, y2, x0, y1}, // f
	    {x1, y3, x2, y3}, // g
	};

	if (glyph < 0 || glyph > glyphS)
		return;
	glBegin(GL_LINES);
	for (int column = 0; column < 7; column++) {
		if (numbers[glyph][column] == 0)
			continue;
		const float* ends = segments[column];
		glVertex2f(ends[0] + x, ends[1] + y);
		glVertex2f(ends[2] + x, ends[3] + y);
	}
	glEnd();
}

void FPS::drawCounter(float fps)
{
	// In tenths, rounded. A rate that is not a number, negative or beyond the
	// 32-bit range would make the conversion undefined; it is held inside.
	double tenths = fps * 10.0 + 0.5;
	if (!(tenths >= 0))
		tenths = 0;
	if (tenths > INT32_MAX)
		tenths = INT32_MAX;
	const int32_t v = static_cast<int32_t>(tenths);

	// The divisor is 64 bits wide so that counting the digits of the largest
	// v cannot overflow it.
	int64_t d = 10;
	int n = 0;
	while (v >= d) {
		d *= 10;
		n++;
	}
	d /= 10;

	float x = 0;
	for (int digit = 0; digit < n; digit++) {
		drawChar(x, 0, static_cast<int>((v / d) % 10));
		x += 1;
		d /= 10;
	}
	glBegin(GL_POINTS);
	glVertex2f(x - 0.5, -0.5);
	glEnd();
	drawChar(x, 0, v % 10);
	drawChar(x + 1.5, 0, glyphF);
	drawChar(x + 2.5, 0, glyphP);
	drawChar(x + 3.5, 0, glyphS);
}
