// The colour tables: a slip in one of their numbers or rows would show as a
// wrongly coloured object or light.
#include <gtest/gtest.h>

#include "Tables.h"

namespace {

struct MaterialCase
{
	int index;
	const char* name;
	bool red, green, blue;
};

// Each channel is at the strong level exactly where the colour holds that
// primary.
TEST(Materials, UseTheStrongLevelForTheColoursPrimaries)
{
	const MaterialCase cases[] = {
	    {0, "red (unused)", true, false, false}, {1, "white", true, true, true},
	    {2, "yellow", true, true, false},        {3, "blue", false, false, true},
	    {4, "red", true, false, false},          {5, "green", false, true, false},
	};
	const float strong[3] = {0.1745f, 0.61424f, 0.727811f};
	const float weak[3] = {0.03175f, 0.10136f, 0.626959f};
	for (const MaterialCase& c : cases) {
		SCOPED_TRACE(c.name);
		const bool holds[3] = {c.red, c.green, c.blue};
		for (int part = 0; part < 3; part++) {
			for (int channel = 0; channel < 3; channel++) {
				EXPECT_EQ(materials[c.index][3 * part + channel],
				          holds[channel] ? strong[part] : weak[part])
				    << "part " << part << ", channel " << channel;
			}
		}
	}
}

struct LightCase
{
	int index;
	const float* colour;
};

// The light numbering is not the object numbering: 3 is red, 4 is blue.
TEST(Lights, GiveEachColourItsOwnTriples)
{
	const LightCase cases[] = {{1, white}, {2, yellow}, {3, red}, {4, blue}, {5, green}};
	for (const LightCase& c : cases) {
		SCOPED_TRACE(c.index);
		EXPECT_EQ(lights[c.index][0], dimWhite) << "ambient";
		EXPECT_EQ(lights[c.index][1], c.colour) << "diffuse";
		EXPECT_EQ(lights[c.index][2], c.colour) << "specular";
	}
	EXPECT_EQ(red[0], 1.0f);
	EXPECT_EQ(red[2], 0.0f);
	EXPECT_EQ(blue[0], 0.0f);
	EXPECT_EQ(blue[2], 1.0f);
}

TEST(Background, StartsBlack)
{
	EXPECT_EQ(bgColor, black);
	EXPECT_EQ(black[0] + black[1] + black[2], 0.0f);
}

} // namespace
