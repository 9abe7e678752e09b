// One object between two threads: the render thread spinning it while the
// window thread drags it. The fields they share must neither race (the
// ThreadSanitizer build runs this) nor lose a step.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "GLObject.h"

namespace {

TEST(GLObjectThreads, SpinAndDragLoseNoStep)
{
	GLObject object(nullptr);
	// Stands for the view's object-list lock, which guards the orientation.
	std::mutex objectListLock;
	constexpr int passes = 20000;
	constexpr int drags = 20000;

	std::thread render([&] {
		for (int n = 0; n < passes; n++) {
			const std::lock_guard<std::mutex> hold(objectListLock);
			object.SpinIt();
		}
	});
	std::thread window([&] {
		for (int n = 0; n < drags; n++) {
			object.turnX += 1.0f;
			object.turnY += -1.0f;
			object.x = float(n);
			object.changed = true;
			const std::lock_guard<std::mutex> hold(objectListLock);
			object.RotateWorldSpace(0, 0);
		}
	});
	render.join();
	window.join();

	// Small whole numbers add up exactly in single precision.
	EXPECT_EQ(object.turnX, 2.0f * passes + drags);
	EXPECT_EQ(object.turnY, 2.0f * passes - drags);
	EXPECT_EQ(object.x, float(drags - 1));
}

} // namespace
