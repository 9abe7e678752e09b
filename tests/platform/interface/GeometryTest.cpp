// Rectangles and the view tree without a desktop: inclusive sizes, resizing
// modes, coordinate conversion, and the tree's ownership.
#include "Recorder.h"

#include <Rect.h>
#include <View.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks BRect arithmetic first, then builds small BView trees with no window behind them and
// reads back frames, points and parents. SizeProbe is the view the tests measure with: it stores
// the size given to each FrameResized call and can log its own deletion. Roots live on the stack
// and their children come from new, because a parent deletes the children it still holds when it
// goes.
TEST(RectTest, SizesIncludeBothEdges)
{
	// Width is right minus left, 19 - 10 = 9, although the rectangle covers the ten columns 10 to
	// 19. The height of 4.5 becomes 5 as an integer, where cutting off the fraction would give 4.
	BRect rect(10, 20, 19, 24.5f);
	EXPECT_FLOAT_EQ(rect.Width(), 9);
	EXPECT_FLOAT_EQ(rect.Height(), 4.5f);
	EXPECT_EQ(rect.IntegerWidth(), 9);
	EXPECT_EQ(rect.IntegerHeight(), 5);
	EXPECT_TRUE(rect.IsValid());
	EXPECT_FALSE(BRect().IsValid());
}

TEST(RectTest, ContainsItsEdgesAndNothingBeyond)
{
	BRect rect(0, 0, 9, 9);
	struct Case
	{
		BPoint point;
		bool inside;
	} cases[] = {
	    {{0, 0}, true},      {{9, 9}, true},     {{4.5f, 9}, true},
	    {{-0.5f, 4}, false}, {{9.5f, 4}, false}, {{4, 10}, false},
	};
	for (const Case& c : cases)
		EXPECT_EQ(rect.Contains(c.point), c.inside) << c.point.x << ", " << c.point.y;
}

TEST(RectTest, OffsetsMoveWithoutResizing)
{
	BRect rect(5, 25, 300, 315);
	BRect moved = rect.OffsetToCopy(0, 0);
	EXPECT_EQ(moved, BRect(0, 0, 295, 290));
	EXPECT_EQ(rect, BRect(5, 25, 300, 315)) << "the copy leaves the original alone";
	// Each step starts from the result of the one before: OffsetBy adds to the edges, while
	// OffsetTo puts the left top at the given point and keeps the size, so 1 + 295 = 296 and 2 +
	// 290 = 292.
	rect.OffsetBy(-5, 5);
	EXPECT_EQ(rect, BRect(0, 30, 295, 320));
	rect.OffsetTo(BPoint(1, 2));
	EXPECT_EQ(rect, BRect(1, 2, 296, 292));
	EXPECT_NE(rect, BRect(1, 2, 296, 293));
}

// A view that records its FrameResized calls.
class SizeProbe : public BView
{
public:
	SizeProbe(BRect frame, uint32 mode, Recorder<std::string>* log)
	    : BView(frame, "probe", mode, 0), fLog(log)
	{
	}

	// A log that was passed in must outlive the view, since the last write to it happens here.
	~SizeProbe() override
	{
		if (fLog != nullptr)
			fLog->Add("deleted");
	}

	void FrameResized(float width, float height) override { resized.Add(BPoint(width, height)); }

	Recorder<BPoint> resized;

private:
	Recorder<std::string>* fLog;
};

// A child that follows right and bottom moves by the full growth, 10 + 50 = 60 and 20 + 30 = 50; a
// centred one moves by half of it, 10 + 25 = 35 and 20 + 15 = 35.
struct ModeCase
{
	const char* name;
	uint32 mode;
	BRect expected; // the child's frame after the parent grows by (50, 30)
};

// Parent (0, 0, 100, 100) grows to (0, 0, 150, 130); the child starts at
// (10, 20, 50, 60).
const ModeCase kModeCases[] = {
    {"none", B_FOLLOW_NONE, BRect(10, 20, 50, 60)},
    {"left top", B_FOLLOW_LEFT | B_FOLLOW_TOP, BRect(10, 20, 50, 60)},
    {"right bottom", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, BRect(60, 50, 100, 90)},
    {"all", B_FOLLOW_ALL, BRect(10, 20, 100, 90)},
    {"left right, top", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, BRect(10, 20, 100, 60)},
    {"left, top bottom", B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, BRect(10, 20, 50, 90)},
    {"centre", B_FOLLOW_H_CENTER | B_FOLLOW_V_CENTER, BRect(35, 35, 75, 75)},
};

TEST(ViewResizeTest, ChildrenFollowTheirModes)
{
	for (const ModeCase& c : kModeCases) {
		BView parent(BRect(0, 0, 100, 100), "parent", B_FOLLOW_NONE, 0);
		SizeProbe* child = new SizeProbe(BRect(10, 20, 50, 60), c.mode, nullptr);
		parent.AddChild(child);
		parent.ResizeTo(150, 130);
		EXPECT_EQ(child->Frame(), c.expected) << c.name;
		// The child starts 40 by 40, so only another size may cause a FrameResized call. When both
		// sides change, as for "all" with 90 by 70, one call is still expected.
		bool sizeChanged = c.expected.Width() != 40 || c.expected.Height() != 40;
		std::vector<BPoint> resized = child->resized.Values();
		if (sizeChanged) {
			ASSERT_EQ(resized.size(), 1u) << c.name;
			EXPECT_EQ(resized[0], BPoint(c.expected.Width(), c.expected.Height())) << c.name;
		} else {
			EXPECT_TRUE(resized.empty()) << c.name << ": moved only, not resized";
		}
	}
}

TEST(ViewResizeTest, GrandchildrenFollowTheirParentsChange)
{
	SizeProbe root(BRect(0, 0, 100, 100), B_FOLLOW_NONE, nullptr);
	SizeProbe* container = new SizeProbe(BRect(0, 20, 100, 100), B_FOLLOW_ALL, nullptr);
	SizeProbe* inner = new SizeProbe(BRect(0, 0, 100, 80), B_FOLLOW_ALL, nullptr);
	SizeProbe* bar =
	    new SizeProbe(BRect(0, 0, 100, 19), B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, nullptr);
	root.AddChild(bar);
	root.AddChild(container);
	container->AddChild(inner);
	// The growth of (100, 50) is passed down: the container goes from 80 to 130 high, and the
	// inner view, which fills it, must gain the same 50. The bar keeps its height of 19.
	root.ResizeTo(200, 150);
	EXPECT_EQ(bar->Frame(), BRect(0, 0, 200, 19));
	EXPECT_EQ(container->Frame(), BRect(0, 20, 200, 150));
	EXPECT_EQ(inner->Frame(), BRect(0, 0, 200, 130));
	ASSERT_EQ(inner->resized.Count(), 1u);
	EXPECT_EQ(inner->resized.Values()[0], BPoint(200, 130));
	EXPECT_EQ(root.resized.Values().at(0), BPoint(200, 150));

	root.ResizeTo(200, 150);
	EXPECT_EQ(root.resized.Count(), 1u) << "the same size again is no resize";
}

TEST(ViewResizeTest, PreferredSizeOfAPlainViewIsItsOwn)
{
	SizeProbe view(BRect(3, 4, 13, 24), B_FOLLOW_NONE, nullptr);
	float width = 0, height = 0;
	view.GetPreferredSize(&width, &height);
	EXPECT_FLOAT_EQ(width, 10);
	EXPECT_FLOAT_EQ(height, 20);
	view.ResizeToPreferred();
	EXPECT_EQ(view.resized.Count(), 0u);
	view.ResizeBy(5, -10);
	EXPECT_EQ(view.Frame(), BRect(3, 4, 18, 14));
	EXPECT_EQ(view.Bounds(), BRect(0, 0, 15, 10));
}

TEST(ViewTreeTest, ConvertsThroughEveryParent)
{
	BView root(BRect(0, 0, 300, 300), "root", B_FOLLOW_ALL, 0);
	BView* middle = new BView(BRect(10, 20, 200, 200), "middle", B_FOLLOW_ALL, 0);
	BView* leaf = new BView(BRect(5, 6, 50, 60), "leaf", B_FOLLOW_ALL, 0);
	root.AddChild(middle);
	middle->AddChild(leaf);
	// Without a window the root's own coordinates stand in for the screen. Each level adds its
	// left top: 1 + 5 + 10 = 16 and 2 + 6 + 20 = 28.
	EXPECT_EQ(leaf->ConvertToScreen(BPoint(1, 2)), BPoint(16, 28));
	BPoint point(16, 28);
	leaf->ConvertFromScreen(&point);
	EXPECT_EQ(point, BPoint(1, 2));
	point = BPoint(1, 2);
	leaf->ConvertToParent(&point);
	EXPECT_EQ(point, BPoint(6, 8));
	EXPECT_EQ(leaf->Parent(), middle);
	EXPECT_EQ(leaf->Window(), nullptr);
}

TEST(ViewTreeTest, KeepsOneParentAndDeletesItsChildren)
{
	Recorder<std::string> log;
	SizeProbe* first = new SizeProbe(BRect(0, 0, 10, 10), B_FOLLOW_NONE, &log);
	SizeProbe* second = new SizeProbe(BRect(0, 0, 10, 10), B_FOLLOW_NONE, &log);
	{
		BView parent(BRect(0, 0, 100, 100), "parent", B_FOLLOW_NONE, 0);
		BView other(BRect(0, 0, 100, 100), "other", B_FOLLOW_NONE, 0);
		parent.AddChild(first);
		parent.AddChild(second);
		// Had the second parent taken it too, both would delete the same view at the end of the
		// block.
		other.AddChild(first);
		EXPECT_EQ(first->Parent(), &parent) << "a view with a parent is not taken by another";
		EXPECT_EQ(other.CountChildren(), 0);
		EXPECT_FALSE(other.RemoveChild(first));
		// Removal hands the view back to the test, which is why it must delete it by hand after
		// the block.
		EXPECT_TRUE(parent.RemoveChild(second));
		EXPECT_EQ(second->Parent(), nullptr);
		EXPECT_EQ(parent.ChildAt(0), first);
		EXPECT_EQ(parent.ChildAt(1), nullptr);
	}
	EXPECT_EQ(log.Count(), 1u) << "the parent deleted the child it still held";
	delete second;
	EXPECT_EQ(log.Count(), 2u);
}

} // namespace
