// Drags and flings posted as fast as the window thread takes them while the
// render thread spins and draws many objects: the turn, the orientation and
// the spins are shared between the two threads, and ThreadSanitizer must
// find nothing to say about how.
#include "DesktopTest.h"
#include "PickingWindow.h"
#include "TileScene.h"

#include <InterfaceDefs.h>

#include <gtest/gtest.h>

#include <vector>

#include "GLObject.h"
#include "TriangleObject.h"

namespace {

constexpr float kSide = 300;
const BPoint kCentre(150, 150);
constexpr int32 kTiles = 60;
constexpr int kRounds = 150;
constexpr int kSteps = 40;

// Bare frames leave the render thread little but its spins, pass after pass,
// so they meet the drags as often as can be; drawn frames add the drawing's
// reads of every orientation.
class DragStressTest : public testing::TestWithParam<ProbeView::Mode>
{
};

TEST_P(DragStressTest, DragsAndFlingsWhileTheRenderThreadSpinsEveryObject)
{
	const ProbeView::Mode mode = GetParam();
	RunWithApplication([&] {
		// The model first, over the centre; spinning tiles all around it.
		const TileScene tiles(kTiles, kSide, 30, 10);
		PickingWindow window(
		    kSide, kSide,
		    [&](ProbeView& view) {
			    TileScene::replaceObjects(
			        view,
			        [&](int32 i) -> GLObject* {
				        if (i == 0)
					        return new TriangleObject(&view, quentlePath);
				        Tile* tile = new Tile(&view, tiles.halfSide, kSide);
				        tile->placeOver(tiles.over(i));
				        tile->spinX = 1 + i % 3;
				        tile->spinY = 2;
				        return tile;
			        },
			        kTiles);
		    },
		    mode);
		ASSERT_TRUE(window.view->waitForFrames(1));
		const int framesBefore = window.view->frameCount();
		for (int round = 0; round < kRounds; round++) {
			const BPoint at = round % 4 == 3 ? tiles.over(round % kTiles) : kCentre;
			window.press(at, B_PRIMARY_MOUSE_BUTTON);
			std::vector<BPoint> steps;
			for (int step = 1; step <= kSteps; step++)
				steps.push_back(at + BPoint(step % 7, -(step % 5)));
			window.dragThrough(steps);
			window.release(steps.back());
			window.press(at, B_SECONDARY_MOUSE_BUTTON);
			window.drag(at + BPoint(round % 2 ? 2 : -2, 1));
			window.release(at);
		}
		EXPECT_GT(window.view->frameCount(), framesBefore + kRounds)
		    << "the render thread hardly ran during the drags";

		window.onWindowThread([&] {
			EXPECT_FALSE(window.view->dragging);
			EXPECT_EQ(window.view->dragObject, nullptr);
		});
	});
}

INSTANTIATE_TEST_SUITE_P(Frames, DragStressTest,
                         testing::Values(ProbeView::Mode::kBare, ProbeView::Mode::kDrawing));

} // namespace
