// What the render thread's passes do on real OpenGL state: each option is
// applied by the pass after it is asked for, a pass with nothing to do
// sleeps, fog has its two starts and its background, translucent objects come
// last and leave nothing behind, and the frame-rate ring fills, shows and
// empties as frames come and go.
#include "TestWindow.h"

#include <Message.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "GLObject.h"
#include "Tables.h"

namespace {

// The requested flag, the value it starts with, its applied twin, and
// whether OpenGL shows the flag's state (read with the GL lock held).
struct OptionCase
{
	const char* name;
	uint32 code;
	bool initially;
	Relaxed<bool> ObjectView::*requested;
	Relaxed<bool> ObjectView::*applied;
	std::function<bool()> glShows;
};

bool enabled(GLenum capability)
{
	return glIsEnabled(capability) == GL_TRUE;
}

bool shadesSmoothly()
{
	GLint model = 0;
	glGetIntegerv(GL_SHADE_MODEL, &model);
	return model == GL_SMOOTH;
}

bool fillsPolygons()
{
	GLint modes[2] = {0, 0};
	glGetIntegerv(GL_POLYGON_MODE, modes);
	return modes[0] == GL_FILL && modes[1] == GL_FILL;
}

class OptionTest : public ::testing::TestWithParam<OptionCase>
{
};

TEST_P(OptionTest, IsAppliedByTheNextPassWhichDraws)
{
	const OptionCase& c = GetParam();
	TestWindow test(296, 290, stopSpinning);
	ASSERT_TRUE(test.waitUntilIdle());
	const bool before = test.view->*c.requested;
	const int frames = test.view->frameCount();

	// Without a menu item behind it too, the command wakes the render thread.
	ASSERT_TRUE(test.deliver(BMessage(c.code)));
	EXPECT_EQ(test.view->*c.requested, !before);
	ASSERT_TRUE(test.view->waitForFrames(frames + 1));
	ASSERT_TRUE(test.waitUntilIdle());
	EXPECT_EQ(test.view->frameCount(), frames + 1);
	EXPECT_EQ(test.view->*c.applied, !before);
	test.view->LockGL();
	EXPECT_EQ(c.glShows(), !before);
	test.view->UnlockGL();
}

// A new view's twin already says what the flag asks, so its first pass
// finds nothing to apply.
TEST_P(OptionTest, StartsWithItsTwinAsItsFlag)
{
	const OptionCase& c = GetParam();
	ProbeView* view = new ProbeView(BRect(0, 0, 99, 99));
	EXPECT_EQ(view->*c.requested, c.initially);
	EXPECT_EQ(view->*c.applied, c.initially);
	delete view;
}

INSTANTIATE_TEST_SUITE_P(
    RenderPass, OptionTest,
    ::testing::Values(OptionCase{"Gouraud", ObjectView::kToggleGouraud, true, &ObjectView::gouraud,
                                 &ObjectView::gouraudApplied, shadesSmoothly},
                      OptionCase{"ZBuffer", ObjectView::kToggleZBuffer, true, &ObjectView::zBuffer,
                                 &ObjectView::zBufferApplied,
                                 [] { return enabled(GL_DEPTH_TEST); }},
                      OptionCase{"Culling", ObjectView::kToggleCulling, true, &ObjectView::culling,
                                 &ObjectView::cullingApplied, [] { return enabled(GL_CULL_FACE); }},
                      OptionCase{"Lighting", ObjectView::kToggleLighting, true,
                                 &ObjectView::lighting, &ObjectView::lightingApplied,
                                 [] { return enabled(GL_LIGHTING); }},
                      OptionCase{"Filled", ObjectView::kToggleFilled, true, &ObjectView::filled,
                                 &ObjectView::filledApplied, fillsPolygons},
                      OptionCase{"Fog", ObjectView::kToggleFog, false, &ObjectView::fog,
                                 &ObjectView::fogApplied, [] { return enabled(GL_FOG); }},
                      OptionCase{"Perspective", ObjectView::kTogglePerspective, false,
                                 &ObjectView::perspective, &ObjectView::perspectiveApplied,
                                 [] {
	                                 GLfloat matrix[16];
	                                 glGetFloatv(GL_PROJECTION_MATRIX, matrix);
	                                 return matrix[11] != 0; // only a perspective divides by depth
                                 }}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return info.param.name; });

TEST(RenderPass, ShadingAndProjectionAskedTogetherTakeTwoPasses)
{
	TestWindow test(296, 290, stopSpinning);
	ASSERT_TRUE(test.waitUntilIdle());
	const int frames = test.view->frameCount();
	ASSERT_TRUE(test.deliver(BMessage(ObjectView::kToggleGouraud)));
	ASSERT_TRUE(test.deliver(BMessage(ObjectView::kTogglePerspective)));
	setEvent(test.view->redrawSem);
	ASSERT_TRUE(test.view->waitForFrames(frames + 2));
	ASSERT_TRUE(test.waitUntilIdle());
	EXPECT_EQ(test.view->frameCount(), frames + 2);

	const ProbeView::Frame shading = test.view->frame(frames);
	EXPECT_FALSE(shading.gouraudApplied);
	EXPECT_EQ(shading.shadeModelBefore, GL_FLAT);
	EXPECT_FALSE(shading.perspectiveApplied);
	EXPECT_EQ(shading.projectionBefore[11], 0);

	const ProbeView::Frame projection = test.view->frame(frames + 1);
	EXPECT_TRUE(projection.perspectiveApplied);
	EXPECT_EQ(projection.projectionBefore[11], -1);
}

TEST(RenderPass, WithNothingToDoTheThreadSleepsAndUsesNoProcessor)
{
	TestWindow test(296, 290, stopSpinning);
	ASSERT_TRUE(test.waitUntilIdle());
	const int task = renderThreadTask();
	ASSERT_NE(task, -1);
	const int frames = test.view->frameCount();
	const long long ranBefore = cpuTimeOf(task);
	snooze(500000);
	EXPECT_EQ(test.view->frameCount(), frames);
	// A thread that sleeps on its semaphore is not scheduled at all; a
	// millisecond allows for nothing but the last steps into the wait.
	EXPECT_LT(cpuTimeOf(task) - ranBefore, 1000000);
}

// Fog is turned on and off again, each time by the pass after the command.
TEST(RenderPass, FogStartsNearInThePassAndFartherInTheFrame)
{
	TestWindow test(296, 290, stopSpinning);
	ASSERT_TRUE(test.waitUntilIdle());
	struct Step
	{
		bool fog;
		const float* background;
	};
	for (const Step step : {Step{true, foggy}, Step{false, black}}) {
		const int frames = test.view->frameCount();
		ASSERT_TRUE(test.deliver(BMessage(ObjectView::kToggleFog)));
		setEvent(test.view->redrawSem);
		ASSERT_TRUE(test.view->waitForFrames(frames + 1));
		ASSERT_TRUE(test.waitUntilIdle());

		const ProbeView::Frame frame = test.view->frame(frames);
		EXPECT_EQ(frame.fogBefore, step.fog ? GL_TRUE : GL_FALSE);
		if (step.fog) {
			EXPECT_FLOAT_EQ(frame.fogStartBefore, 1.0);
			EXPECT_FLOAT_EQ(frame.fogStartAfter, 10.0);
		}
		for (int i = 0; i < 3; i++)
			EXPECT_FLOAT_EQ(frame.clearColourBefore[i], step.background[i]) << "fog " << step.fog;
		EXPECT_FLOAT_EQ(frame.clearColourBefore[3], 1.0);
		test.view->LockGL();
		EXPECT_EQ(bgColor, step.background);
		GLfloat clear[4];
		glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
		test.view->UnlockGL();
		EXPECT_FLOAT_EQ(clear[0], step.background[0]);
	}
}

// An object that notes when it is drawn, and whether blending was on then.
class RecordingObject : public GLObject
{
public:
	struct Drawing
	{
		int id;
		bool blending;
	};

	RecordingObject(ObjectView* view, int id, int solidity, std::vector<Drawing>* log)
	    : GLObject(view), fId(id), fLog(log)
	{
		this->solidity = solidity;
		spinX = 0;
		spinY = 0;
	}

	void DoDrawing(bool) override { fLog->push_back({fId, glIsEnabled(GL_BLEND) == GL_TRUE}); }

private:
	const int fId;
	std::vector<Drawing>* const fLog;
};

TEST(RenderPass, TranslucentObjectsComeAfterOpaqueOnesAndLeaveNothingBehind)
{
	// Read only after the frame is recorded, which orders it after the drawing.
	std::vector<RecordingObject::Drawing> log;
	TestWindow test(296, 290, [&](ProbeView& view) {
		stopSpinning(view);
		// The model itself is translucent too and first in the list: it
		// switches blending on and depth writes off for what follows.
		objectAt(view, 0)->solidity = 1;
		view.objectList.AddItem(new RecordingObject(&view, 1, 1, &log));
		view.objectList.AddItem(new RecordingObject(&view, 2, 0, &log));
	});
	ASSERT_TRUE(test.view->waitForFrames(1));
	const ProbeView::Frame frame = test.view->frame(0);

	ASSERT_EQ(log.size(), 2u);
	EXPECT_EQ(log[0].id, 2);
	EXPECT_FALSE(log[0].blending);
	EXPECT_EQ(log[1].id, 1);
	EXPECT_TRUE(log[1].blending);
	EXPECT_EQ(frame.blendAfter, GL_FALSE);
	EXPECT_EQ(frame.depthWritesAfter, GL_TRUE);
}

class FrameRateTest : public ::testing::TestWithParam<bool>
{
};

// Frames exactly 10,000 microseconds apart, from the first of a run on; the
// model spins out of sight, so only the counter can be yellow.
TEST_P(FrameRateTest, RingFillsShowsFromTheSeventhFrameAndEmptiesAfterAWait)
{
	const bool showFps = GetParam();
	TestWindow test(296, 290, [&](ProbeView& view) {
		view.scriptClock(1000000, 10000);
		view.watchCounter = true;
		view.showFps = showFps;
		objectAt(view, 0)->x = 10;
	});
	ASSERT_TRUE(test.view->waitForFrames(12));
	stopSpinning(*test.view);
	ASSERT_TRUE(test.waitUntilIdle());

	EXPECT_FALSE(test.view->frame(0).noPause);
	for (int i = 0; i < 12; i++) {
		const ProbeView::Frame frame = test.view->frame(i);
		EXPECT_EQ(frame.sampleCount, std::min(i, 10)) << "frame " << i + 1;
		EXPECT_EQ(frame.oldestSample, i > 10 ? i - 10 : 0) << "frame " << i + 1;
		if (i > 0) {
			EXPECT_FLOAT_EQ(frame.average, 100.0) << "frame " << i + 1;
		}
		EXPECT_EQ(frame.counterDrawn, showFps && i >= 6) << "frame " << i + 1;
	}

	const int frames = test.view->frameCount();
	test.requestFrame();
	ASSERT_TRUE(test.view->waitForFrames(frames + 1));
	const ProbeView::Frame afterWait = test.view->frame(frames);
	EXPECT_FALSE(afterWait.noPause);
	EXPECT_EQ(afterWait.sampleCount, 0);
	EXPECT_FALSE(afterWait.counterDrawn);
}

// The counter's text is the average of this run's samples alone, however many
// the ring holds yet: a run at 25 frames a second after one at 100 shows 25.0
// from its sixth sample on, and nothing before.
TEST(FrameRate, CounterShowsTheAverageOfThisRunsSamplesAlone)
{
	TestWindow test(296, 290, [&](ProbeView& view) {
		view.scriptClock(1000000, 10000);
		view.readCounter = true;
		objectAt(view, 0)->x = 10;
	});
	ASSERT_TRUE(test.view->waitForFrames(12));
	stopSpinning(*test.view);
	ASSERT_TRUE(test.waitUntilIdle());
	const int firstRun = test.view->frameCount();

	test.view->scriptClock(100000000, 40000);
	test.view->objectListLock.Lock();
	objectAt(*test.view, 0)->spinX = 1;
	test.view->objectListLock.Unlock();
	test.requestFrame();
	ASSERT_TRUE(test.view->waitForFrames(firstRun + 12));
	stopSpinning(*test.view);
	ASSERT_TRUE(test.waitUntilIdle());

	for (auto [start, shown] : {std::pair(0, "100.0"), std::pair(firstRun, "25.0")}) {
		EXPECT_FALSE(test.view->frame(start).noPause);
		for (int samples = 0; samples <= 10; samples++) {
			const ProbeView::Frame frame = test.view->frame(start + samples);
			EXPECT_EQ(frame.counterText, samples >= 6 ? shown : "")
			    << samples << " samples after frame " << start;
		}
	}
}

INSTANTIATE_TEST_SUITE_P(RenderPass, FrameRateTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
	                         return info.param ? "CounterShown" : "CounterHidden";
                         });

} // namespace
