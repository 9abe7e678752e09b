// Each model's geometry in a view's context: sent there once, shared by the
// model's copies in that view, made anew for a view with a context of its own
// and freed with the last copy that uses it.
#include "TestWindow.h"

#include <Message.h>

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>

#include "TriangleObject.h"

namespace {

// The geometry the view's copies of their model draw with; the view must
// have drawn a frame.
std::shared_ptr<ModelGeometry> geometryOf(ProbeView& view)
{
	auto* copy = static_cast<TriangleObject*>(objectAt(view, 0));
	return view.geometry.For(copy->model);
}

bool isListIn(ProbeView& view, GLuint list)
{
	view.LockGL();
	const bool isList = glIsList(list) == GL_TRUE;
	view.UnlockGL();
	return isList;
}

// Two views, each with its own context, showing copies of one model: the
// model is shared, its display list is not. The second is made once the
// first rests: the views' frames share the scene's background colour.
TEST(ModelGeometryTest, EachContextGetsAListOfItsOwn)
{
	TestWindow first(296, 290, stopSpinning);
	ASSERT_TRUE(first.view->waitForFrames(1));
	ASSERT_TRUE(first.waitUntilIdle());
	TestWindow second(296, 290, stopSpinning);
	ASSERT_TRUE(second.view->waitForFrames(1));
	ASSERT_TRUE(second.waitUntilIdle());
	EXPECT_EQ(static_cast<TriangleObject*>(objectAt(*first.view, 0))->model,
	          static_cast<TriangleObject*>(objectAt(*second.view, 0))->model);
	const std::shared_ptr<ModelGeometry> inFirst = geometryOf(*first.view);
	const std::shared_ptr<ModelGeometry> inSecond = geometryOf(*second.view);
	ASSERT_NE(inFirst, inSecond);
	ASSERT_EQ(inFirst->Lists().size(), 1u);
	ASSERT_EQ(inSecond->Lists().size(), 1u);
	EXPECT_TRUE(isListIn(*first.view, inFirst->Lists()[0]));
	EXPECT_TRUE(isListIn(*second.view, inSecond->Lists()[0]));
}

// Copies added later call the list the first one made; once the last copy
// has gone, the list is gone from the context.
TEST(ModelGeometryTest, CopiesShareTheListAndTheLastFreesIt)
{
	TestWindow test(296, 290, stopSpinning);
	BMessage add(ObjectView::kAddModel);
	add.AddInt32("count", 2);
	ASSERT_TRUE(test.deliver(add));
	stopSpinning(*test.view);
	ASSERT_TRUE(test.waitUntilIdle());
	ASSERT_EQ(geometryOf(*test.view)->Lists().size(), 1u);
	const GLuint list = geometryOf(*test.view)->Lists()[0];
	GLint lists = 0;
	test.view->LockGL();
	for (GLuint id = 1; id < list + 8; id++)
		lists += glIsList(id) == GL_TRUE;
	test.view->UnlockGL();
	EXPECT_EQ(lists, 1) << "three copies of one model, one list";

	test.view->LockGL();
	test.view->objectListLock.Lock();
	while (test.view->objectList.CountItems() > 0)
		delete static_cast<GLObject*>(test.view->objectList.RemoveItem(int32(0)));
	test.view->objectListLock.Unlock();
	test.view->UnlockGL();
	EXPECT_FALSE(isListIn(*test.view, list));
}

} // namespace
