// The menu commands, sent the way the menus send them: items aimed at the
// view are invoked, so each message carries its "source". Marks, flags,
// OpenGL lights and the render thread's frames are checked after the window
// thread has handled each message.
#include "TestWindow.h"

#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "Tables.h"
#include "TriangleObject.h"

namespace {

BMessage lightMessage(int32 number, int32 colour)
{
	BMessage message(ObjectView::kSetLight);
	message.AddInt32("num", number);
	message.AddInt32("color", colour);
	return message;
}

// One light submenu as the menu bar has it, aimed at the view, with the entry
// of the start colour marked.
std::unique_ptr<BMenu> lightMenu(ObjectView* view, int32 number, int32 startColour)
{
	auto menu = std::make_unique<BMenu>("light", B_ITEMS_IN_COLUMN);
	auto add = [&](const char* label, int32 colour) {
		BMenuItem* item = new BMenuItem(label, new BMessage(lightMessage(number, colour)));
		menu->AddItem(item);
		item->SetTarget(view);
		item->SetMarked(colour == startColour);
	};
	add("Off", lightOff);
	menu->AddSeparatorItem();
	for (const LightColour& colour : lightColours)
		add(colour.label, colour.code);
	return menu;
}

std::vector<const char*> markedIn(BMenu& menu)
{
	std::vector<const char*> marked;
	for (int32 i = 0; i < menu.CountItems(); i++) {
		if (menu.ItemAt(i)->IsMarked())
			marked.push_back(menu.ItemAt(i)->Label());
	}
	return marked;
}

// One light as OpenGL has it; the caller holds the GL lock.
struct LightState
{
	bool on;
	std::array<GLfloat, 4> ambient, diffuse, specular;

	static LightState of(GLenum light)
	{
		LightState state;
		state.on = glIsEnabled(light) == GL_TRUE;
		glGetLightfv(light, GL_AMBIENT, state.ambient.data());
		glGetLightfv(light, GL_DIFFUSE, state.diffuse.data());
		glGetLightfv(light, GL_SPECULAR, state.specular.data());
		return state;
	}

	bool operator==(const LightState&) const = default;
};

std::array<GLfloat, 4> withAlpha(const float* triple)
{
	return {triple[0], triple[1], triple[2], 1.0};
}

// A window whose view sits still, so that every frame is one a command asked for.
class CommandTest : public ::testing::Test
{
protected:
	void SetUp() override { ASSERT_TRUE(test.waitUntilIdle()); }

	// Invokes the item and waits until its message is handled and the
	// render thread sleeps again; the frames drawn meanwhile.
	int invoke(BMenuItem* item)
	{
		const int before = test.view->frameCount();
		item->Invoke();
		EXPECT_TRUE(test.sync());
		EXPECT_TRUE(test.waitUntilIdle());
		return test.view->frameCount() - before;
	}

	int deliver(const BMessage& message)
	{
		const int before = test.view->frameCount();
		EXPECT_TRUE(test.deliver(message));
		EXPECT_TRUE(test.waitUntilIdle());
		return test.view->frameCount() - before;
	}

	std::array<LightState, 3> lightStates()
	{
		test.view->LockGL();
		const std::array<LightState, 3> states = {
		    LightState::of(GL_LIGHT0), LightState::of(GL_LIGHT1), LightState::of(GL_LIGHT2)};
		test.view->UnlockGL();
		return states;
	}

	TestWindow test{296, 290, stopSpinning};
};

// Every item of the Options menu, as the window builds it.
class ToggleTest : public CommandTest, public ::testing::WithParamInterface<OptionCommand>
{
};

TEST_P(ToggleTest, InvertsFlagAndMarkTogetherAndDrawsOnce)
{
	const OptionCommand& c = GetParam();
	BMenu menu("Options", B_ITEMS_IN_COLUMN);
	BMenuItem* item = new BMenuItem(c.label, new BMessage(c.command));
	menu.AddItem(item);
	item->SetTarget(test.view);
	const bool before = test.view->*c.requested;
	item->SetMarked(before);

	EXPECT_EQ(invoke(item), 1);
	EXPECT_EQ(test.view->*c.requested, !before);
	EXPECT_EQ(item->IsMarked(), !before);

	EXPECT_EQ(invoke(item), 1);
	EXPECT_EQ(test.view->*c.requested, before);
	EXPECT_EQ(item->IsMarked(), before);
}

// A mark out of step with its flag (toggled by a message from elsewhere)
// comes back in step with the next choice; a message without a menu item
// still changes the flag and wakes the render thread for a frame.
TEST_P(ToggleTest, TheMarkFollowsTheFlagAndEveryToggleDraws)
{
	const OptionCommand& c = GetParam();
	const bool before = test.view->*c.requested;
	EXPECT_EQ(deliver(BMessage(c.command)), 1);
	EXPECT_EQ(test.view->*c.requested, !before);

	BMenu menu("Options", B_ITEMS_IN_COLUMN);
	BMenuItem* item = new BMenuItem(c.label, new BMessage(c.command));
	menu.AddItem(item);
	item->SetTarget(test.view);
	item->SetMarked(before);
	EXPECT_EQ(invoke(item), 1);
	EXPECT_EQ(test.view->*c.requested, before);
	EXPECT_EQ(item->IsMarked(), before);
}

INSTANTIATE_TEST_SUITE_P(Command, ToggleTest, ::testing::ValuesIn(ObjectView::Options()),
                         [](const ::testing::TestParamInfo<OptionCommand>& info) {
	                         std::string name;
	                         for (const char* c = info.param.label; *c != '\0'; c++) {
		                         if (std::isalnum(static_cast<unsigned char>(*c)))
			                         name += *c;
	                         }
	                         return name;
                         });

TEST_F(CommandTest, FrameRateDisplayTurnedOffDrawsOneFrameWithoutTheCounter)
{
	test.view->watchCounter = true;
	BMenu menu("Options", B_ITEMS_IN_COLUMN);
	BMenuItem* item = new BMenuItem("FPS Display", new BMessage(ObjectView::kToggleFps));
	menu.AddItem(item);
	item->SetTarget(test.view);
	item->SetMarked(true);
	const int frames = test.view->frameCount();
	EXPECT_EQ(invoke(item), 1);
	EXPECT_FALSE(item->IsMarked());
	EXPECT_FALSE(test.view->frame(frames).counterDrawn);
}

struct LightCase
{
	const char* name;
	int32 number;
	int32 startColour; // the entry marked when the menu is made
	const char* entry;
	int32 colour;
};

class LightTest : public CommandTest, public ::testing::WithParamInterface<LightCase>
{
};

TEST_P(LightTest, SetsOnlyThatLightAndMovesTheMark)
{
	const LightCase& c = GetParam();
	std::unique_ptr<BMenu> menu = lightMenu(test.view, c.number, c.startColour);
	const std::array<LightState, 3> before = lightStates();

	EXPECT_EQ(invoke(menu->FindItem(c.entry)), 1);
	const std::array<LightState, 3> after = lightStates();
	for (int light = 0; light < 3; light++) {
		if (light == c.number - 1)
			continue;
		EXPECT_TRUE(after[light] == before[light]) << "light " << light;
	}
	const LightState& changed = after[c.number - 1];
	EXPECT_EQ(changed.on, c.colour != 0);
	if (c.colour != 0) {
		EXPECT_EQ(changed.ambient, withAlpha(lights[c.colour][0]));
		EXPECT_EQ(changed.diffuse, withAlpha(lights[c.colour][1]));
		EXPECT_EQ(changed.specular, withAlpha(lights[c.colour][2]));
	} else {
		// Switched off, the light keeps its colours.
		EXPECT_EQ(changed.ambient, before[c.number - 1].ambient);
		EXPECT_EQ(changed.diffuse, before[c.number - 1].diffuse);
	}
	EXPECT_EQ(markedIn(*menu), std::vector<const char*>{menu->FindItem(c.entry)->Label()});
}

INSTANTIATE_TEST_SUITE_P(
    Command, LightTest,
    ::testing::Values(LightCase{"BlueUnderUpperCenter", 1, 1, "Blue", 4},
                      LightCase{"WhiteAgainUnderUpperCenter", 1, 1, "White", 1},
                      LightCase{"OffUnderLowerLeft", 2, 4, "Off", 0},
                      LightCase{"RedUnderRight", 3, 0, "Red", 3},
                      LightCase{"GreenUnderRight", 3, 0, "Green", 5}),
    [](const ::testing::TestParamInfo<LightCase>& info) { return info.param.name; });

// What the menu marks at start is what OpenGL has once the view is attached.
TEST_F(CommandTest, LightsStartAsTheMenuMarksThem)
{
	const std::array<LightState, 3> states = lightStates();
	for (const LightMenu& light : lightMenus) {
		SCOPED_TRACE(light.label);
		const LightState& state = states[light.number - 1];
		EXPECT_EQ(state.on, light.startColour != lightOff);
		if (light.startColour != lightOff) {
			EXPECT_EQ(state.diffuse, withAlpha(lights[light.startColour][1]));
		}
	}
}

TEST_F(CommandTest, LightWithoutAnItemStillColoursTheLight)
{
	EXPECT_EQ(deliver(lightMessage(1, 5)), 1);
	const LightState light = lightStates()[0];
	EXPECT_TRUE(light.on);
	EXPECT_EQ(light.diffuse, withAlpha(green));
}

struct BadLightCase
{
	const char* name;
	int32 number;
	int32 colour;
};

class BadLightTest : public CommandTest, public ::testing::WithParamInterface<BadLightCase>
{
};

TEST_P(BadLightTest, ChangesNothing)
{
	std::unique_ptr<BMenu> menu = lightMenu(test.view, 1, 1);
	const std::array<LightState, 3> before = lightStates();
	BMessage message = lightMessage(GetParam().number, GetParam().colour);
	message.AddPointer("source", menu->FindItem("Blue"));

	EXPECT_EQ(deliver(message), 0);
	EXPECT_TRUE(lightStates() == before);
	EXPECT_EQ(markedIn(*menu), std::vector<const char*>{menu->FindItem("White")->Label()});
	EXPECT_FALSE(test.view->redrawPending);
}

INSTANTIATE_TEST_SUITE_P(
    Command, BadLightTest,
    ::testing::Values(BadLightCase{"NumberZero", 0, 1}, BadLightCase{"NumberFour", 4, 1},
                      BadLightCase{"ColourBelowZero", 1, -1}, BadLightCase{"ColourSix", 1, 6},
                      BadLightCase{"ColourFarOut", 2, 1 << 20}),
    [](const ::testing::TestParamInfo<BadLightCase>& info) { return info.param.name; });

TEST_F(CommandTest, EachAddAppendsOneModelCopyBuiltFromTheSameFile)
{
	GLObject* first = objectAt(*test.view, 0);
	for (int added = 1; added <= 3; added++) {
		// A new copy spins, so frames follow; the scene never rests again.
		const int frames = test.view->frameCount();
		ASSERT_TRUE(test.deliver(BMessage(ObjectView::kAddModel)));
		EXPECT_TRUE(test.view->waitForFrames(frames + 1));
		ASSERT_EQ(test.view->objectList.CountItems(), 1 + added);
		EXPECT_EQ(objectAt(*test.view, 0), first);
	}
	const int points = static_cast<TriangleObject*>(first)->model->points.count();
	EXPECT_GT(points, 0);
	for (int32 i = 1; i < 4; i++) {
		auto* copy = dynamic_cast<TriangleObject*>(objectAt(*test.view, i));
		ASSERT_NE(copy, nullptr);
		EXPECT_NE(copy, first);
		EXPECT_EQ(copy->model->points.count(), points);
	}
}

// "addm" with a count adds that many copies in the one message; without one,
// or with a count below one, a single copy. All of them share the first
// copy's model.
TEST_F(CommandTest, AddWithACountAppendsThatManyCopiesAtOnce)
{
	struct CountCase
	{
		const char* name;
		bool withCount;
		int32 count;
		int32 added;
	};
	const CountCase cases[] = {
	    {"no count", false, 0, 1}, {"zero", true, 0, 1},  {"below zero", true, -5, 1},
	    {"one", true, 1, 1},       {"three", true, 3, 3}, {"all the rest", true, 9995, 9995},
	};
	GLObject* first = objectAt(*test.view, 0);
	int32 expected = 1;
	for (const CountCase& c : cases) {
		SCOPED_TRACE(c.name);
		BMessage add(ObjectView::kAddModel);
		if (c.withCount)
			add.AddInt32("count", c.count);
		ASSERT_TRUE(test.deliver(add));
		expected += c.added;
		ASSERT_EQ(test.view->objectList.CountItems(), expected);
	}
	const auto& model = static_cast<TriangleObject*>(first)->model;
	for (int32 i = 1; i < expected; i++)
		ASSERT_EQ(static_cast<TriangleObject*>(objectAt(*test.view, i))->model, model) << i;
}

} // namespace
