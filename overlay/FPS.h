// FPS: draws a frame rate as seven-segment line glyphs with one decimal and
// the letters F, P, S, in character units one apart on the line y = 0. It sets
// no colour, matrix, width or other state of OpenGL's: all of that is the
// caller's. It keeps nothing between calls but its glyph geometry.
#ifndef WHORLEX_FPS_H
#define WHORLEX_FPS_H

class FPS
{
public:
	// Glyph numbers: 0 to 9 the digits, 10 F, 11 P, 12 S.
	static constexpr int glyphF = 10;
	static constexpr int glyphP = 11;
	static constexpr int glyphS = 12;

	FPS() {}
	~FPS() {}

	// Draws glyph 0 to 12 centred at (x, y); any other number draws nothing.
	static void drawChar(float x, float y, int glyph);

	// Draws the rate, rounded to tenths, with its first character centred at
	// the origin.
	static void drawCounter(float fps);
};

#endif
