// The view's life on a real window: the render thread's first frames, the
// three ways a detach meets the thread, attaching again, the pulse that keeps
// the view its parent's size, and the model path the constructor builds.
#include "TestWindow.h"

#include "Eventually.h"

#include <FindDirectory.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

namespace {

int32 countOf(sem_id sem)
{
	int32 count = 0;
	get_sem_count(sem, &count);
	return count;
}

// After a detach: the handshake is back where it started and the thread is
// gone, both for the kit and for the system.
void expectStopped(ProbeView& view, thread_id thread)
{
	EXPECT_EQ(countOf(view.shutdownSem), 1);
	EXPECT_EQ(wait_for_thread(thread, nullptr), B_BAD_THREAD_ID);
	// The system lets go of a joined thread's task a moment after the join.
	EXPECT_TRUE(Eventually([] { return renderThreadTask() == -1; }));
}

TEST(Lifecycle, FirstFrameAfterAttachingFollowsAWaitAndTheNextDoesNot)
{
	TestWindow test(296, 290);
	ASSERT_TRUE(test.view->waitForFrames(2));
	EXPECT_FALSE(test.view->frame(0).noPause);
	EXPECT_TRUE(test.view->frame(1).noPause);
}

TEST(Lifecycle, DetachWhileTheThreadWaitsEndsIt)
{
	TestWindow test(296, 290, stopSpinning);
	ASSERT_TRUE(test.waitUntilIdle());
	const thread_id thread = test.view->renderThread;
	ASSERT_NE(renderThreadTask(), -1);

	test.window->Lock();
	test.window->RemoveChild(test.view);
	test.window->Unlock();
	expectStopped(*test.view, thread);

	// Attached again, it runs a new thread from a first frame of its own.
	const int framesBefore = test.view->frameCount();
	test.window->Lock();
	test.window->AddChild(test.view);
	test.window->Unlock();
	ASSERT_TRUE(test.view->waitForFrames(framesBefore + 1));
	EXPECT_NE(test.view->renderThread, thread);
	EXPECT_NE(renderThreadTask(), -1);
	EXPECT_FALSE(test.view->frame(framesBefore).noPause);
}

TEST(Lifecycle, DetachWhileTheThreadDrawsWaitsForThePassAndEndsItThere)
{
	TestWindow test(296, 290, stopSpinning);
	ASSERT_TRUE(test.waitUntilIdle());
	const thread_id thread = test.view->renderThread;
	test.view->holdFrames();
	test.requestFrame();
	ASSERT_TRUE(Eventually([&] { return bool(test.view->frameHeld); }));
	const int framesBefore = test.view->frameCount();

	std::atomic<bool> detached{false};
	std::thread detacher([&] {
		test.window->Lock();
		test.window->RemoveChild(test.view);
		test.window->Unlock();
		detached = true;
	});
	// The detach waits as long as the pass runs: once it is queued on the
	// semaphore that the pass holds, it cannot have returned.
	ASSERT_TRUE(Eventually([&] { return countOf(test.view->shutdownSem) == -1; }));
	EXPECT_FALSE(detached);
	test.view->releaseFrames();
	detacher.join();

	expectStopped(*test.view, thread);
	EXPECT_EQ(test.view->frameCount(), framesBefore + 1);
	test.window->Lock();
	test.window->AddChild(test.view);
	test.window->Unlock();
}

TEST(Lifecycle, DetachFromAThreadHoldingTheWindowThriceGivesEveryHoldBack)
{
	TestWindow test(296, 290);
	const thread_id thread = test.view->renderThread;
	for (int i = 0; i < 3; i++)
		test.window->Lock();
	test.window->RemoveChild(test.view);
	expectStopped(*test.view, thread);
	for (int held = 3; held > 0; held--) {
		EXPECT_TRUE(test.window->IsLocked()) << held << " holds left";
		test.window->Unlock();
	}
	EXPECT_FALSE(test.window->IsLocked());

	test.window->Lock();
	test.window->AddChild(test.view);
	test.window->Unlock();
}

struct PulseCase
{
	const char* name;
	float width; // the view's own size before the pulse
	float height;
	bool resized;
};

class PulseTest : public ::testing::TestWithParam<PulseCase>
{
};

TEST_P(PulseTest, KeepsTheViewItsParentsSize)
{
	TestWindow test(296, 290, stopSpinning);
	const BRect parent = test.view->Parent()->Bounds();
	test.window->Lock();
	test.view->ResizeTo(GetParam().width, GetParam().height);
	const int resizesBefore = test.view->resizes;
	test.view->Pulse();
	EXPECT_EQ(test.view->resizes - resizesBefore, GetParam().resized ? 1 : 0);
	EXPECT_EQ(test.view->Bounds(), parent.OffsetToCopy(0, 0));
	test.window->Unlock();
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, PulseTest,
                         ::testing::Values(PulseCase{"AlreadyTheParentsSize", 296, 290, false},
                                           PulseCase{"Smaller", 100, 80, true},
                                           PulseCase{"Wider", 400, 290, true}),
                         [](const ::testing::TestParamInfo<PulseCase>& info) {
	                         return info.param.name;
                         });

struct PathCase
{
	const char* name;
	std::string etc; // what find_directory answers; "-" makes it fail
	std::string expected;
};

class ModelPathTest : public ::testing::TestWithParam<PathCase>
{
protected:
	void TearDown() override { BPrivate::reset_etc_directory_for_tests(); }
};

TEST_P(ModelPathTest, IsTheEtcFolderAndTheFileNameCutToTheBuffer)
{
	const std::string& etc = GetParam().etc;
	BPrivate::set_etc_directory_for_tests(etc == "-" ? nullptr : etc.c_str());
	ProbeView* view = new ProbeView(BRect(0, 0, 99, 99));
	EXPECT_EQ(std::string(quentlePath), GetParam().expected);
	EXPECT_EQ(view->objectList.CountItems(), 1);
	delete view;
}

const std::string longFolder = "/" + std::string(1019, 'd');

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, ModelPathTest,
    ::testing::Values(PathCase{"Plain", "/opt/whorlex/etc", "/opt/whorlex/etc/quentle.data"},
                      PathCase{"LongFolderIsCut", longFolder,
                               (longFolder + "/quentle.data").substr(0, 1023)},
                      PathCase{"NoFolder", "-", "/quentle.data"}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return info.param.name; });

} // namespace
