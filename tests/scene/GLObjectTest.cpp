// The scene object base: spinning, turning about the world axes, and the
// transform and colour it sets up before its subclass draws.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <functional>

#include "GLObject.h"
#include "GlTestContext.h"

namespace {

constexpr float tolerance = 1e-4f;

void expectOrientation(const GLObject& object, const Quaternion& expected)
{
	EXPECT_NEAR(object.orientation.x, expected.x, tolerance);
	EXPECT_NEAR(object.orientation.y, expected.y, tolerance);
	EXPECT_NEAR(object.orientation.z, expected.z, tolerance);
	EXPECT_NEAR(object.orientation.w, expected.w, tolerance);
}

TEST(GLObjectFields, StartAsANewObjectShould)
{
	ObjectView* const view = reinterpret_cast<ObjectView*>(0x1234);
	const GLObject object(view);
	EXPECT_EQ(object.parentView, view);
	EXPECT_EQ(object.spinX, 2.0f);
	EXPECT_EQ(object.spinY, 2.0f);
	EXPECT_EQ(object.z, -2.0f);
	EXPECT_EQ(object.color, 4);
	EXPECT_EQ(object.solidity, 0);
	EXPECT_FALSE(object.changed);
	expectOrientation(object, Quaternion{0, 0, 0, 1});
}

TEST(GLObjectSpin, FirstSpinTurnsAboutYThenX)
{
	GLObject object(nullptr);
	EXPECT_TRUE(object.SpinIt());
	expectOrientation(object, Quaternion{0.0099993f, 0.0099993f, 0.0001f, 0.9999f});
	EXPECT_EQ(object.turnX, 2.0f);
	EXPECT_EQ(object.turnY, 2.0f);
}

struct RestCase
{
	const char* name;
	bool changed;
	float dragX;
	float dragY;
	bool expected;
};

// An object at rest asks for a frame only when something happened to it.
TEST(GLObjectSpin, AtRestReportsOnlyChanges)
{
	const RestCase cases[] = {
	    {"nothing happened", false, 0, 0, false},
	    {"the menu changed it", true, 0, 0, true},
	    {"a drag turned it across", false, 3, 0, true},
	    {"a drag turned it up", false, 0, -1, true},
	};
	for (const RestCase& c : cases) {
		SCOPED_TRACE(c.name);
		GLObject object(nullptr);
		object.spinX = 0;
		object.spinY = 0;
		object.orientation = Quaternion{0.6f, 0, 0, 0.8f};
		object.changed = c.changed;
		object.turnX += c.dragX;
		object.turnY += c.dragY;
		EXPECT_EQ(object.SpinIt(), c.expected);
		expectOrientation(object, Quaternion{0.6f, 0, 0, 0.8f});
		EXPECT_FALSE(object.changed) << "the pass that reports a change takes it";
		EXPECT_FALSE(object.SpinIt()) << "the change was reported once";
	}
}

struct TurnCase
{
	const char* name;
	float aboutY, aboutX;
	Quaternion expected;
};

TEST(GLObjectRotate, TurnsAboutWorldYFirstThenWorldX)
{
	const TurnCase cases[] = {
	    {"a quarter turn about Y", 157.0796f, 0, {0, 0.70711f, 0, 0.70711f}},
	    {"a quarter turn about X", 0, 157.0796f, {0.70711f, 0, 0, 0.70711f}},
	    // Turning about X first would give (0.5, 0.5, -0.5, 0.5).
	    {"Y, then X", 157.0796f, 157.0796f, {0.5f, 0.5f, 0.5f, 0.5f}},
	    {"no turn", 0, 0, {0, 0, 0, 1}},
	};
	for (const TurnCase& c : cases) {
		SCOPED_TRACE(c.name);
		GLObject object(nullptr);
		object.RotateWorldSpace(c.aboutY, c.aboutX);
		expectOrientation(object, c.expected);
	}
}

// The turns are about the world's axes: a later turn goes on the left.
TEST(GLObjectRotate, ComposesOnTheLeft)
{
	GLObject object(nullptr);
	object.orientation = Quaternion{0, 0, 0.6f, 0.8f};
	const Quaternion before = object.orientation;
	object.RotateWorldSpace(40, 0);
	Quaternion aboutY;
	aboutY.setRotation(Vector3{0, 1, 0}, 0.4f);
	expectOrientation(object, aboutY * before);
}

// Records what a subclass's drawing hook finds when Draw calls it.
class DrawProbe : public GLObject
{
public:
	DrawProbe() : GLObject(nullptr) {}
	void DoDrawing(bool forID) override
	{
		if (whileDrawing)
			whileDrawing();
		calls++;
		sawForID = forID;
		glGetFloatv(GL_MODELVIEW_MATRIX, matrix.data());
		glGetFloatv(GL_CURRENT_COLOR, colour.data());
	}
	// Stands for the window thread acting while the object is drawn.
	std::function<void()> whileDrawing;
	int calls = 0;
	bool sawForID = false;
	std::array<float, 16> matrix{};
	std::array<float, 4> colour{};
};

class GLObjectDraw : public testing::Test
{
protected:
	GlTestContext context{16, 16};

	void SetUp() override
	{
		glMatrixMode(GL_MODELVIEW);
		glLoadIdentity();
		glColor4f(0.25f, 0.25f, 0.25f, 1);
	}
};

TEST_F(GLObjectDraw, HandsTheTransformToOpenGL)
{
	DrawProbe probe;
	probe.x = 0.5f;
	probe.y = -0.25f;
	probe.z = -3;
	probe.RotateWorldSpace(157.0796f, 0);
	probe.Draw(false, nullptr);
	ASSERT_EQ(probe.calls, 1);
	EXPECT_FALSE(probe.sawForID);
	// The quarter turn about Y takes the X axis to -Z and the Z axis to X.
	const float expected[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0.5f, -0.25f, -3, 1};
	for (int e = 0; e < 16; e++)
		EXPECT_NEAR(probe.matrix[e], expected[e], tolerance) << "element " << e;

	float after[16];
	glGetFloatv(GL_MODELVIEW_MATRIX, after);
	for (int e = 0; e < 16; e++)
		EXPECT_EQ(after[e], e % 5 == 0 ? 1 : 0) << "Draw must put the matrix back, element " << e;
}

TEST_F(GLObjectDraw, PicksInTheFlatColourOnly)
{
	DrawProbe probe;
	const float idColor[3] = {0, 0.5f, 1};
	probe.Draw(true, idColor);
	EXPECT_TRUE(probe.sawForID);
	EXPECT_NEAR(probe.colour[0], 0, tolerance);
	EXPECT_NEAR(probe.colour[1], 0.5f, tolerance);
	EXPECT_NEAR(probe.colour[2], 1, tolerance);

	probe.Draw(false, nullptr);
	EXPECT_FALSE(probe.sawForID);
	EXPECT_NEAR(probe.colour[1], 0.5f, tolerance) << "a normal frame sets no colour";
}

struct ChangeCase
{
	const char* name;
	bool forID;
	bool duringDraw; // the change comes while the object is drawn, else before
};

// The object menu sets changed after the colour; a change may come while the
// render thread draws that object, or before a click's picking draws it.
// Either way the next pass still reports it, once: only a pass takes it.
TEST_F(GLObjectDraw, NoDrawTakesAChange)
{
	const ChangeCase cases[] = {
	    {"a change while a frame draws the object", false, true},
	    {"a change before a pick", true, false},
	    {"a change while a pick draws the object", true, true},
	};
	const float idColor[3] = {1, 0, 0};
	for (const ChangeCase& c : cases) {
		SCOPED_TRACE(c.name);
		DrawProbe probe;
		probe.spinX = 0;
		probe.spinY = 0;
		EXPECT_FALSE(probe.SpinIt());
		const auto change = [&] {
			probe.color = 3;
			probe.changed = true;
		};
		if (c.duringDraw)
			probe.whileDrawing = change;
		else
			change();
		probe.Draw(c.forID, c.forID ? idColor : nullptr);
		EXPECT_TRUE(probe.SpinIt()) << "the change was lost";
		EXPECT_FALSE(probe.SpinIt()) << "the change was reported twice";
	}
}

} // namespace
