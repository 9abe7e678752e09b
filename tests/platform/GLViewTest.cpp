// The OpenGL view: its context usable from AttachedToWindow on, the GL lock
// handed between threads, frames presented only in direct mode, and the last
// frame shown again when the view is uncovered, with the program's own GL
// state left exactly as it was.
#include "DesktopTest.h"
#include "ProbeView.h"
#include "ProbeWindow.h"

#include <View.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kYellow{255, 255, 0};

// A window filled by a probe view, at (5, 25) on screen. The window goes
// with the fixture, before the log it writes to.
struct GLFixture
{
	WindowLog log;
	ProbeWindow* window;
	ProbeView* view;

	// The window spans (5, 25) to (300, 315), edges included, so the view is 296 by 291 pixels.
	// Screen pixel (150, 170), which the tests sample, is (145, 145) in the view, near its middle.
	GLFixture()
	{
		window = new ProbeWindow(BRect(5, 25, 300, 315), &log, "GL");
		view = new ProbeView(window->Bounds());
		window->glView = view;
		window->Lock();
		window->AddChild(view);
		window->Unlock();
	}

	~GLFixture()
	{
		// Quit needs the lock and destroys the window with its view, so there is nothing left to
		// unlock.
		window->Lock();
		window->Quit();
	}
};

TEST(GLViewTest, ContextWorksInAttachedToWindowBeforeTheWindowShows)
{
	RunWithApplication([] {
		GLFixture gl;
		// Read straight after the constructor, so AddChild must have run the hook before it
		// returned.
		EXPECT_TRUE(gl.view->contextInAttached);
		EXPECT_TRUE(gl.window->IsHidden());
	});
}

TEST(GLViewTest, LockHandsTheContextBetweenThreads)
{
	constexpr int kRounds = 200;
	RunWithApplication([] {
		GLFixture gl;
		gl.window->Show();
		auto draw = [&](Rgb color, int* wrong) {
			for (int round = 0; round < kRounds; round++) {
				// Locked twice to check nesting: after the inner UnlockGL the thread must still
				// own the context, or the read below could see the other thread's colour.
				gl.view->LockGL();
				gl.view->LockGL();
				glClearColor(color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f, 1);
				glClear(GL_COLOR_BUFFER_BIT);
				gl.view->UnlockGL();
				unsigned char pixel[3] = {};
				// Nothing is swapped, so the cleared colour is in the back buffer. A failed read
				// leaves pixel at zero, which counts as wrong.
				glReadBuffer(GL_BACK);
				glReadPixels(10, 10, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
				*wrong += Rgb{pixel[0], pixel[1], pixel[2]} != color;
				gl.view->UnlockGL();
			}
		};
		// A counter for each thread, read after join, so plain ints do.
		int wrongGreen = 0, wrongBlue = 0;
		std::thread green(draw, kGreen, &wrongGreen);
		std::thread blue(draw, kBlue, &wrongBlue);
		green.join();
		blue.join();
		EXPECT_EQ(wrongGreen, 0);
		EXPECT_EQ(wrongBlue, 0);
	});
}

TEST(GLViewTest, PresentsOnlyInDirectModeAndThenShowsTheLatestFrame)
{
	RunWithApplication([] {
		GLFixture gl;
		gl.window->Show();
		// Direct mode follows the window's connection, so a frame painted earlier might not reach
		// the screen. A failed ASSERT leaves just the lambda; the fixture's destructor still quits
		// the window.
		ASSERT_TRUE(WaitFor([&] { return gl.log.directStates.Count() > 0; }));
		gl.view->Paint(kGreen);
		EXPECT_EQ(WaitForColor(150, 170, kGreen), kGreen);

		gl.window->Lock();
		gl.view->EnableDirectMode(false);
		gl.window->Unlock();
		gl.view->Paint(kBlue);
		EXPECT_EQ(ScreenShot::Take().At(150, 170), kGreen) << "nothing presented while off";

		gl.window->Lock();
		gl.view->EnableDirectMode(true);
		gl.window->Unlock();
		// No Paint since the switch, so blue has to be the frame swapped while direct mode was
		// off.
		EXPECT_EQ(WaitForColor(150, 170, kBlue), kBlue)
		    << "switched on, the view shows what was drawn meanwhile";
	});
}

// Every piece of state the copy of the last frame could touch, and some
// that the program keeps.
struct GLState
{
	GLint matrixMode, readBuffer, drawBuffer, viewport[4], scissorBox[4];
	GLint readFramebuffer, drawFramebuffer, renderbuffer;
	GLboolean lighting, scissor;
	GLfloat projection[16], clearColor[4];

	// The caller holds the GL lock, since the queries need a current context.
	static GLState Read()
	{
		GLState s{};
		glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
		glGetIntegerv(GL_READ_BUFFER, &s.readBuffer);
		glGetIntegerv(GL_DRAW_BUFFER, &s.drawBuffer);
		glGetIntegerv(GL_VIEWPORT, s.viewport);
		glGetIntegerv(GL_SCISSOR_BOX, s.scissorBox);
		glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &s.readFramebuffer);
		glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &s.drawFramebuffer);
		glGetIntegerv(GL_RENDERBUFFER_BINDING, &s.renderbuffer);
		s.lighting = glIsEnabled(GL_LIGHTING);
		s.scissor = glIsEnabled(GL_SCISSOR_TEST);
		glGetFloatv(GL_PROJECTION_MATRIX, s.projection);
		glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clearColor);
		return s;
	}

	bool operator==(const GLState& o) const
	{
		return matrixMode == o.matrixMode && readBuffer == o.readBuffer &&
		       drawBuffer == o.drawBuffer && std::equal(viewport, viewport + 4, o.viewport) &&
		       std::equal(scissorBox, scissorBox + 4, o.scissorBox) &&
		       readFramebuffer == o.readFramebuffer && drawFramebuffer == o.drawFramebuffer &&
		       renderbuffer == o.renderbuffer && lighting == o.lighting && scissor == o.scissor &&
		       std::equal(projection, projection + 16, o.projection) &&
		       std::equal(clearColor, clearColor + 4, o.clearColor);
	}
};

TEST(GLViewTest, UncoveredViewShowsItsLastFrameAndKeepsTheProgramsState)
{
	RunWithApplication([] {
		GLFixture gl;
		gl.window->Show();
		ASSERT_TRUE(WaitFor([&] { return gl.log.directStates.Count() > 0; }));
		gl.view->Paint(kYellow);
		ASSERT_EQ(WaitForColor(150, 170, kYellow), kYellow);

		gl.view->LockGL();
		// Values away from the defaults, so a copy that resets state instead of restoring it is
		// caught. View pixel (145, 145) lies outside both the 30 by 40 viewport and the 5 by 6
		// scissor box, so a copy confined to them would miss it.
		glMatrixMode(GL_PROJECTION);
		glTranslatef(0.25f, 0, 0);
		glEnable(GL_LIGHTING);
		glReadBuffer(GL_FRONT);
		glViewport(1, 2, 30, 40);
		glEnable(GL_SCISSOR_TEST);
		glScissor(3, 4, 5, 6);
		glClearColor(0.5f, 0.25f, 0.125f, 1);
		GLState before = GLState::Read();
		gl.view->UnlockGL();

		int drawsBefore = gl.view->draws;
		BWindow* cover = new BWindow(BRect(5, 25, 300, 315), "Cover", B_TITLED_WINDOW, 0);
		cover->Show();
		// Waits until the cover is really on screen; otherwise the yellow check below could pass
		// on a frame that was never hidden.
		ASSERT_TRUE(WaitFor([] { return ScreenShot::Take().At(150, 170) != kYellow; }));
		cover->Lock();
		cover->Quit();

		EXPECT_EQ(WaitForColor(150, 170, kYellow), kYellow) << "the last frame, shown again";
		// Shows that the view was asked to draw again, which yellow on screen alone would not
		// prove.
		EXPECT_GT(gl.view->draws, drawsBefore);
		gl.view->LockGL();
		EXPECT_TRUE(GLState::Read() == before) << "the program's OpenGL state changed";
		gl.view->UnlockGL();
	});
}

} // namespace
