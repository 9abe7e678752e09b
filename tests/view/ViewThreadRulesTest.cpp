// The view's own thread rules as checks: a command or a mouse hook from a
// thread without the window's lock, EnforceState without the GL lock and a
// render pass off the render thread each break a rule; the same calls made as
// the window thread and the render thread make them break none.
#include "TestWindow.h"

#include "BreachLog.h"

#include <Message.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rules = std::vector<std::string>;

TEST(ViewThreadRules, TheWindowSideHoldsTheWindowsLock)
{
	SKIP_WITHOUT_THREAD_CHECKS();
	TestWindow test(200, 200, stopSpinning);
	ASSERT_TRUE(test.waitUntilIdle());
	BreachLog log;
	BMessage command(ObjectView::kToggleFog);
	test.view->MessageReceived(&command);
	test.view->MouseUp(BPoint(10, 10));
	EXPECT_EQ(BreachLog::Take(), Rules(2, "the view's window side holds the window's lock"));

	ASSERT_TRUE(test.window->Lock());
	test.view->MessageReceived(&command);
	test.view->MouseUp(BPoint(10, 10));
	test.window->Unlock();
	EXPECT_EQ(BreachLog::Take(), Rules{});
}

TEST(ViewThreadRules, EnforceStateRunsUnderTheGLLock)
{
	SKIP_WITHOUT_THREAD_CHECKS();
	TestWindow test(200, 200, stopSpinning);
	ASSERT_TRUE(test.waitUntilIdle());
	BreachLog log;
	ASSERT_TRUE(test.window->Lock());
	test.view->EnforceState();
	EXPECT_EQ(BreachLog::Take(), Rules{"EnforceState's caller holds the GL lock"});
	test.view->LockGL();
	test.view->EnforceState();
	test.view->UnlockGL();
	test.window->Unlock();
	EXPECT_EQ(BreachLog::Take(), Rules{});
}

TEST(ViewThreadRules, ARenderPassRunsOnTheRenderThreadWhileThereIsOne)
{
	SKIP_WITHOUT_THREAD_CHECKS();
	TestWindow test(200, 200, stopSpinning);
	ASSERT_TRUE(test.waitUntilIdle());
	BreachLog log;
	ASSERT_TRUE(test.window->Lock());
	test.view->SpinIt();
	EXPECT_EQ(BreachLog::Take(), Rules{"a render pass runs on the view's render thread"});
	test.window->Unlock();
	// The render thread's own passes, woken by a frame request.
	test.requestFrame();
	ASSERT_TRUE(test.waitUntilIdle());
	EXPECT_EQ(BreachLog::Take(), Rules{});
}

} // namespace
