// Picking: every object's position comes back from the pixel under the
// point, also when the read-back is a little darker than what was drawn and
// also with thousands of objects; the background picks nothing; overlaps,
// outlines and the frames' own state behave as in the frames; nothing of the
// identification drawing ever reaches the screen.
#include "DesktopTest.h"
#include "PickingWindow.h"
#include "TileScene.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "GLObject.h"
#include "ObjectPicker.h"
#include "Tables.h"
#include "TriangleObject.h"

namespace {

constexpr float kSide = 300;

// A tile whose identification colour reads back 7 below what the view asked
// for, in every channel that was not 0: the most the decoding must forgive.
class DimTile : public Tile
{
public:
	using Tile::Tile;

	void DoDrawing(bool forID) override
	{
		if (forID) {
			GLfloat colour[4];
			glGetFloatv(GL_CURRENT_COLOR, colour);
			for (int i = 0; i < 3; i++) {
				if (colour[i] > 0)
					colour[i] -= 7 / 255.0f;
			}
			glColor3fv(colour);
		}
		Tile::DoDrawing(forID);
	}
};

// Shows the scene, waits until the render thread has drawn it and sleeps,
// then runs the body.
void withWindow(float side, const TestWindow::Prepare& prepare,
                const std::function<void(PickingWindow&)>& body)
{
	RunWithApplication([&] {
		PickingWindow window(side, side, prepare);
		ASSERT_TRUE(window.view->waitForFrames(1));
		ASSERT_TRUE(window.window.waitUntilIdle());
		body(window);
	});
}

constexpr int32 kBackground = -1;

struct Probe
{
	int32 tile;     // kBackground: a point between the tiles
	int32 expected; // the pick code
};

struct CodeCase
{
	const char* scene;
	int32 tiles;
	bool dimmed;
	std::vector<Probe> probes;
};

TEST(PickCodeTest, PositionsAndTheBackgroundDecode)
{
	const CodeCase cases[] = {
	    {"one object", 1, false, {{0, 0}, {kBackground, 31}}},
	    {"31 objects", 31, false, {{0, 0}, {1, 1}, {30, 30}, {kBackground, 31}}},
	    {"31 objects read back darker", 31, true, {{0, 0}, {1, 1}, {30, 30}, {kBackground, 31}}},
	    {"40 objects", 40, false, {{31, 31}, {39, 39}, {kBackground, 40}}},
	    {"1100 objects read back darker",
	     1100,
	     true,
	     {{31, 31}, {61, 61}, {991, 991}, {992, 992}, {1099, 1099}, {kBackground, 1100}}},
	};
	for (const CodeCase& c : cases) {
		SCOPED_TRACE(c.scene);
		const TileScene scene(c.tiles, kSide, 6, 2);
		const auto prepare = [&](ProbeView& view) {
			TileScene::replaceObjects(
			    view,
			    [&](int32 i) {
				    Tile* tile = c.dimmed ? new DimTile(&view, scene.halfSide, kSide)
				                          : new Tile(&view, scene.halfSide, kSide);
				    tile->placeOver(scene.over(i));
				    return tile;
			    },
			    c.tiles);
		};
		withWindow(kSide, prepare, [&](PickingWindow& window) {
			for (const Probe& probe : c.probes) {
				const BPoint where =
				    probe.tile == kBackground ? scene.between(0) : scene.over(probe.tile);
				const int32 code = window.pick(where);
				EXPECT_EQ(code, probe.expected) << "tile " << probe.tile;
				void* expectedItem = probe.tile == kBackground
				                         ? nullptr
				                         : window.view->objectList.ItemAt(probe.tile);
				EXPECT_EQ(window.view->objectList.ItemAt(code), expectedItem)
				    << "tile " << probe.tile;
			}
			// Outside the view nothing is read, and nothing is picked.
			EXPECT_EQ(window.view->objectList.ItemAt(window.pick(BPoint(-4, -4))), nullptr);
		});
	}
}

// A tile drawn straight at its place, without the matrix work of
// GLObject::Draw, so that one drawing of ten thousand of them stays quick.
class GridTile : public Tile
{
public:
	using Tile::Tile;

	void Draw(bool forID, const float* idColor) override
	{
		if (forID)
			glColor3fv(idColor);
		glBegin(GL_QUADS);
		glVertex3f(x - fHalf, y - fHalf, z);
		glVertex3f(x - fHalf, y + fHalf, z);
		glVertex3f(x + fHalf, y + fHalf, z);
		glVertex3f(x + fHalf, y - fHalf, z);
		glEnd();
	}
};

struct Pixel
{
	GLubyte red, green, blue;
	auto operator<=>(const Pixel&) const = default;
};

// The identification drawing of the whole view, as a click draws it for its
// one pixel, read while it stands in the back buffer.
std::vector<Pixel> identificationImage(ObjectView* view, int side)
{
	std::vector<Pixel> image(size_t(side) * side);
	ObjectPicker(*view).identify({0, 0, side, side}, [&] {
		glPixelStorei(GL_PACK_ALIGNMENT, 1);
		glReadBuffer(GL_BACK);
		glReadPixels(0, 0, side, side, GL_RGB, GL_UNSIGNED_BYTE, image.data());
	});
	return image;
}

// Positions 31 * row + column: every column with row 0, then every row
// with a column that changes from row to row, and the last few.
std::vector<int32> sampledPositions(int32 count)
{
	std::vector<int32> positions;
	for (int32 column = 0; column < 31; column++)
		positions.push_back(column);
	for (int32 row = 1; 31 * row < count; row++)
		positions.push_back(std::min(count - 1, 31 * row + row % 31));
	for (int32 position = count - 3; position < count; position++)
		positions.push_back(position);
	return positions;
}

TEST(PickCodeTest, EveryOneOfTenThousandObjectsCanBePicked)
{
	const TileScene scene(10000, 404, 4, 1);
	const auto prepare = [&](ProbeView& view) {
		TileScene::replaceObjects(
		    view,
		    [&](int32 i) {
			    Tile* tile = new GridTile(&view, scene.halfSide, scene.side);
			    tile->placeOver(scene.over(i));
			    return tile;
		    },
		    scene.count);
	};
	withWindow(scene.side, prepare, [&](PickingWindow& window) {
		// Each object shows a colour of its own, none the background's.
		std::vector<Pixel> image;
		window.onWindowThread([&] { image = identificationImage(window.view, int(scene.side)); });
		std::set<Pixel> colours;
		for (int32 i = 0; i < scene.count; i++) {
			const BPoint where = scene.over(i);
			const Pixel pixel =
			    image[size_t(scene.side - where.y) * size_t(scene.side) + size_t(where.x)];
			EXPECT_GE(pixel.red, 8) << "object " << i << " in a background colour";
			colours.insert(pixel);
		}
		EXPECT_EQ(colours.size(), size_t(scene.count)) << "objects that share a colour";

		// And each of those colours reads back as its object.
		int32 wrong = 0;
		int32 backgroundsPicked = 0;
		const std::vector<int32> positions = sampledPositions(scene.count);
		for (int32 i : positions) {
			if (window.pick(scene.over(i)) != i)
				wrong++;
			if (window.view->objectList.ItemAt(window.pick(scene.between(i))) != nullptr)
				backgroundsPicked++;
		}
		EXPECT_EQ(wrong, 0) << "of " << positions.size() << " objects not picked as themselves";
		EXPECT_EQ(backgroundsPicked, 0) << "clicks between objects that picked one";
	});
}

// The pixel a click draws, alone under its scissor box, against the same
// pixel of the whole view's identification drawing: copies of the model,
// turned and spread, one of them reaching behind the eye under perspective.
struct WholeDrawingCase
{
	const char* options;
	bool filled;
	bool perspective;
	bool zBuffer;
};

void fillWithCopies(ProbeView& view, bool perspective)
{
	const int32 copies = 8;
	TileScene::replaceObjects(
	    view,
	    [&](int32 i) {
		    TriangleObject* copy = new TriangleObject(&view, quentlePath);
		    copy->spinX = 0;
		    copy->spinY = 0;
		    copy->RotateWorldSpace(40.0f * i, 25.0f * i);
		    copy->x = -0.6f + 0.17f * i;
		    copy->y = 0.3f * std::sin(float(i));
		    copy->z = perspective && i == copies - 1 ? -0.5f : -2 - 0.1f * i;
		    return copy;
	    },
	    copies);
}

TEST(PickCodeTest, AClickSeesItsPixelAsTheWholeDrawingShowsIt)
{
	const WholeDrawingCase cases[] = {
	    {"filled", true, false, true},
	    {"outlines", false, false, true},
	    {"perspective", true, true, true},
	    {"outlines in perspective without depth buffering", false, true, false},
	};
	const int side = int(kSide);
	for (const WholeDrawingCase& c : cases) {
		SCOPED_TRACE(c.options);
		const auto prepare = [&](ProbeView& view) {
			view.filled = c.filled;
			view.perspective = c.perspective;
			view.zBuffer = c.zBuffer;
			fillWithCopies(view, c.perspective);
		};
		withWindow(kSide, prepare, [&](PickingWindow& window) {
			window.onWindowThread([&] {
				const std::vector<Pixel> whole = identificationImage(window.view, side);
				// Rows and columns across the copies, every pixel along them.
				std::vector<std::pair<int, int>> points;
				for (int along = 0; along < side; along++) {
					for (int row : {40, 150, 260})
						points.push_back({along, row});
					for (int column : {75, 225})
						points.push_back({column, along});
				}
				int differing = 0;
				int onCopies = 0;
				for (const auto& [x, y] : points) {
					Pixel alone{};
					ObjectPicker(*window.view).identify({x, y, 1, 1}, [&] {
						glReadBuffer(GL_BACK);
						glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, &alone);
					});
					const Pixel expected = whole[size_t(y) * size_t(side) + size_t(x)];
					differing += alone != expected;
					onCopies += expected.red != 0;
				}
				EXPECT_EQ(differing, 0) << "of " << points.size() << " pixels";
				EXPECT_GT(onCopies, 50) << "the copies lie elsewhere";
			});
		});
	}
}

struct OverlapCase
{
	bool zBuffer;
	float firstZ;
	float secondZ;
	int32 expected;
};

TEST(PickCodeTest, OverlapsGoToTheNearerWithDepthBufferingAndToTheLaterWithout)
{
	const OverlapCase cases[] = {
	    {true, -1.5, -2.5, 0},
	    {true, -2.5, -1.5, 1},
	    {false, -1.5, -2.5, 1},
	    {false, -2.5, -1.5, 1},
	};
	const BPoint centre(150, 150);
	for (const OverlapCase& c : cases) {
		SCOPED_TRACE("depth buffering " + std::to_string(c.zBuffer) + ", first at z " +
		             std::to_string(c.firstZ));
		const auto prepare = [&](ProbeView& view) {
			view.zBuffer = c.zBuffer;
			TileScene::replaceObjects(
			    view,
			    [&](int32 i) {
				    Tile* tile = new Tile(&view, 20, kSide);
				    tile->placeOver(centre);
				    tile->z = i == 0 ? c.firstZ : c.secondZ;
				    return tile;
			    },
			    2);
		};
		withWindow(kSide, prepare,
		           [&](PickingWindow& window) { EXPECT_EQ(window.pick(centre), c.expected); });
	}
}

struct OutlineCase
{
	bool filled;
	BPoint where;
	int32 expected;
};

TEST(PickCodeTest, WithoutFilledPolygonsOnlyTheLinesCanBeHit)
{
	// A tile 40 pixels across at the centre; its left edge runs through
	// column 130.
	const BPoint centre(150, 150);
	const OutlineCase cases[] = {
	    {true, centre, 0},
	    {false, centre, 31},
	    {false, BPoint(130, 150), 0},
	    {false, BPoint(140, 150), 31},
	};
	for (const OutlineCase& c : cases) {
		SCOPED_TRACE("filled " + std::to_string(c.filled) + " at x " + std::to_string(c.where.x));
		const auto prepare = [&](ProbeView& view) {
			view.filled = c.filled;
			TileScene::oneTile(view, 20, kSide, centre);
		};
		withWindow(kSide, prepare,
		           [&](PickingWindow& window) { EXPECT_EQ(window.pick(c.where), c.expected); });
	}
}

struct GlState
{
	GLint shadeModel;
	GLboolean lighting;
	GLboolean fog;
	GLboolean depthTest;
	GLboolean culling;
	GLint polygonMode[2];
	GLfloat clearColour[4];
};

GlState readState(ObjectView* view)
{
	GlState state{};
	view->LockGL();
	glGetIntegerv(GL_SHADE_MODEL, &state.shadeModel);
	state.lighting = glIsEnabled(GL_LIGHTING);
	state.fog = glIsEnabled(GL_FOG);
	state.depthTest = glIsEnabled(GL_DEPTH_TEST);
	state.culling = glIsEnabled(GL_CULL_FACE);
	glGetIntegerv(GL_POLYGON_MODE, state.polygonMode);
	glGetFloatv(GL_COLOR_CLEAR_VALUE, state.clearColour);
	view->UnlockGL();
	return state;
}

struct StateCase
{
	const char* options;
	bool gouraud;
	bool lighting;
	bool fog;
	GLint shadeModel;
	const float* clearColour;
};

TEST(PickCodeTest, PickingLeavesTheStateTheOptionsAskFor)
{
	const StateCase cases[] = {
	    {"as at start", true, true, false, GL_SMOOTH, black},
	    {"flat, unlit, fog", false, false, true, GL_FLAT, foggy},
	    {"smooth, lit, fog", true, true, true, GL_SMOOTH, foggy},
	};
	for (const StateCase& c : cases) {
		SCOPED_TRACE(c.options);
		const TileScene scene(1, kSide, 6, 2);
		const auto prepare = [&](ProbeView& view) {
			view.gouraud = c.gouraud;
			view.lighting = c.lighting;
			view.fog = c.fog;
			scene.fill(view);
		};
		withWindow(kSide, prepare, [&](PickingWindow& window) {
			GlState before{};
			GlState after{};
			window.onWindowThread([&] {
				before = readState(window.view);
				window.view->ObjectAtPoint(scene.over(0));
				after = readState(window.view);
			});
			EXPECT_EQ(after.shadeModel, c.shadeModel);
			EXPECT_EQ(after.lighting, c.lighting);
			EXPECT_EQ(after.fog, c.fog);
			for (int i = 0; i < 3; i++)
				EXPECT_FLOAT_EQ(after.clearColour[i], c.clearColour[i]) << "channel " << i;
			EXPECT_FLOAT_EQ(after.clearColour[3], 1);
			EXPECT_EQ(after.depthTest, before.depthTest);
			EXPECT_EQ(after.culling, before.culling);
			EXPECT_EQ(after.polygonMode[0], before.polygonMode[0]);
		});
	}
}

// Identification colours: red alone; the frames draw the tiles lit grey.
bool identificationColour(Rgb pixel)
{
	return pixel.red > 100 && pixel.green < 8 && pixel.blue < 8;
}

TEST(PickCodeTest, TheIdentificationDrawingNeverReachesTheScreen)
{
	const TileScene scene(4, kSide, 100, 30);
	withWindow(
	    kSide, [&](ProbeView& view) { scene.fill(view); },
	    [&](PickingWindow& window) {
		    const int before = window.view->frameCount();
		    window.view->EnableDirectMode(true);
		    window.window.requestFrame();
		    ASSERT_TRUE(window.view->waitForFrames(before + 1));
		    ASSERT_TRUE(window.window.waitUntilIdle());
		    for (int32 i = 0; i < scene.count; i++)
			    EXPECT_EQ(window.pick(scene.over(i)), i);

		    const BPoint origin = window.onScreen(BPoint(0, 0));
		    const BPoint tile = window.onScreen(scene.over(0));
		    ScreenShot shot;
		    ASSERT_TRUE(WaitFor([&] {
			    shot = ScreenShot::Take();
			    return shot.At(int(tile.x), int(tile.y)) != Rgb{0, 0, 0};
		    })) << "the view never showed the tile";
		    const Rgb seen = shot.At(int(tile.x), int(tile.y));
		    EXPECT_TRUE(seen.red > 60 && seen.green > 60 && seen.blue > 60)
		        << "the tile shows as " << Describe(seen) << ", not lit grey";
		    int identified = 0;
		    for (int y = int(origin.y); y < int(origin.y + kSide); y++) {
			    for (int x = int(origin.x); x < int(origin.x + kSide); x++)
				    identified += identificationColour(shot.At(x, y));
		    }
		    EXPECT_EQ(identified, 0) << "pixels in identification colours";
	    });
}

} // namespace
