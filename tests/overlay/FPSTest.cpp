// The frame-rate counter: which segments each glyph lights, where every
// character of a rate goes, and that nothing of OpenGL's state changes.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <string>
#include <vector>

#include "FPS.h"
#include "GlFeedback.h"
#include "GlTestContext.h"

namespace {

struct Segment
{
	float x1, y1, x2, y2;
};

// The segment ends relative to the glyph's centre, in the order they are sent.
Segment segmentOf(char name)
{
	const float left = -0.25f, right = 0.25f, inner = 0.22f;
	switch (name) {
	case 'a':
		return {-inner, 0.5f, inner, 0.5f};
	case 'b':
		return {right, 0.47f, right, 0.03f};
	case 'c':
		return {right, -0.03f, right, -0.47f};
	case 'd':
		return {-inner, -0.5f, inner, -0.5f};
	case 'e':
		return {left, -0.47f, left, -0.03f};
	case 'f':
		return {left, 0.03f, left, 0.47f};
	default:
		return {-inner, 0, inner, 0};
	}
}

// The segments of each glyph as a seven-segment display lights them.
const char* const lit[13] = {"abcdef", "bc",      "abdeg", "abcdg", "bcfg",  "acdfg", "acdefg",
                             "abc",    "abcdefg", "abcfg", "aefg",  "abefg", "acdfg"};

// The counter's units are drawn 50 pixels wide from (100, 500) in a window
// whose coordinates are its pixels, so feedback maps back exactly.
constexpr float unit = 50, originX = 100, originY = 500;

class Counter : public testing::Test
{
protected:
	GlTestContext context{1024, 1024};

	void SetUp() override
	{
		glViewport(0, 0, 1024, 1024);
		glMatrixMode(GL_PROJECTION);
		glLoadIdentity();
		glOrtho(0, 1024, 0, 1024, -1, 1);
		glMatrixMode(GL_MODELVIEW);
		glLoadIdentity();
		glTranslatef(originX, originY, 0);
		glScalef(unit, unit, 1);
	}

	static void expectAt(const FeedbackVertex& v, float x, float y)
	{
		EXPECT_NEAR((v.x - originX) / unit, x, 1e-4f);
		EXPECT_NEAR((v.y - originY) / unit, y, 1e-4f);
	}

	// The lines of one glyph at (x, y) must come next in what was sent.
	static void expectGlyph(const std::vector<FeedbackPrimitive>& sent, size_t& at, int glyph,
	                        float x)
	{
		SCOPED_TRACE(testing::Message() << "glyph " << glyph << " at " << x);
		for (const char* s = lit[glyph]; *s != '\0'; s++, at++) {
			ASSERT_LT(at, sent.size());
			ASSERT_EQ(sent[at].kind, FeedbackPrimitive::line) << "segment " << *s;
			const Segment e = segmentOf(*s);
			expectAt(sent[at].vertices[0], x + e.x1, e.y1);
			expectAt(sent[at].vertices[1], x + e.x2, e.y2);
		}
	}
};

TEST_F(Counter, EveryGlyphLightsItsSegmentsInOrder)
{
	for (int glyph = 0; glyph <= 12; glyph++) {
		const std::vector<FeedbackPrimitive> sent =
		    captureFeedback([&] { FPS::drawChar(2.5f, 0.5f, glyph); });
		EXPECT_EQ(sent.size(), std::string(lit[glyph]).size()) << "glyph " << glyph;
		for (size_t at = 0; at < sent.size(); at++) {
			const Segment e = segmentOf(lit[glyph][at]);
			SCOPED_TRACE(testing::Message() << "glyph " << glyph << ", segment " << lit[glyph][at]);
			ASSERT_EQ(sent[at].kind, FeedbackPrimitive::line);
			expectAt(sent[at].vertices[0], 2.5f + e.x1, 0.5f + e.y1);
			expectAt(sent[at].vertices[1], 2.5f + e.x2, 0.5f + e.y2);
		}
	}
}

TEST_F(Counter, GlyphEndPointsCount)
{
	const int expected[][2] = {{8, 14}, {1, 4}, {7, 6}, {12, 10}, {-1, 0}, {13, 0}};
	for (const auto& c : expected) {
		int ends = 0;
		for (const FeedbackPrimitive& p : captureFeedback([&] { FPS::drawChar(0, 0, c[0]); }))
			ends += int(p.vertices.size());
		EXPECT_EQ(ends, c[1]) << "glyph " << c[0];
	}
}

struct RateCase
{
	float fps;
	const char* shown;
};

// The digits of the shown text at x 0, 1, ...; the point half a unit before
// the tenths digit on the bottom line; F, P, S from one and a half units after.
TEST_F(Counter, LaysOutTheRoundedRate)
{
	const RateCase cases[] = {
	    {0.0f, ".0"},      {0.5f, ".5"},          {0.94f, ".9"},       {0.96f, "1.0"},
	    {1.0f, "1.0"},     {9.96f, "10.0"},       {10.0f, "10.0"},     {59.94f, "59.9"},
	    {100.0f, "100.0"}, {123.4f, "123.4"},     {1234.5f, "1234.5"}, {1e9f, "214748364.7"},
	    {-3.0f, ".0"},     {std::nanf(""), ".0"},
	};
	for (const RateCase& c : cases) {
		SCOPED_TRACE(testing::Message() << c.fps << " shown as " << c.shown);
		const std::vector<FeedbackPrimitive> sent =
		    captureFeedback([&] { FPS::drawCounter(c.fps); });
		const std::string shown = c.shown;
		const size_t point = shown.find('.');
		size_t at = 0;
		for (size_t d = 0; d < point; d++)
			expectGlyph(sent, at, shown[d] - '0', float(d));
		const float x = float(point);
		ASSERT_LT(at, sent.size());
		ASSERT_EQ(sent[at].kind, FeedbackPrimitive::point);
		expectAt(sent[at].vertices[0], x - 0.5f, -0.5f);
		at++;
		expectGlyph(sent, at, shown[point + 1] - '0', x);
		expectGlyph(sent, at, FPS::glyphF, x + 1.5f);
		expectGlyph(sent, at, FPS::glyphP, x + 2.5f);
		expectGlyph(sent, at, FPS::glyphS, x + 3.5f);
		EXPECT_EQ(at, sent.size()) << "nothing else is drawn";
	}
}

TEST_F(Counter, LeavesOpenGLsStateAlone)
{
	glColor3f(0.2f, 0.4f, 0.6f);
	glLineWidth(3);
	glPointSize(5);
	float before[16];
	glGetFloatv(GL_MODELVIEW_MATRIX, before);
	FPS::drawCounter(42.5f);
	float colour[4], width = 0, size = 0, after[16];
	glGetFloatv(GL_CURRENT_COLOR, colour);
	glGetFloatv(GL_LINE_WIDTH, &width);
	glGetFloatv(GL_POINT_SIZE, &size);
	glGetFloatv(GL_MODELVIEW_MATRIX, after);
	EXPECT_FLOAT_EQ(colour[0], 0.2f);
	EXPECT_FLOAT_EQ(colour[1], 0.4f);
	EXPECT_FLOAT_EQ(colour[2], 0.6f);
	EXPECT_EQ(width, 3);
	EXPECT_EQ(size, 5);
	for (int e = 0; e < 16; e++)
		EXPECT_EQ(after[e], before[e]) << "element " << e;
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
