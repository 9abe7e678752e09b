// The OpenGL view: its context usable from AttachedToWindow on, the GL lock
// handed between threads, frames presented only in direct mode, a drawing
// thread held while its window is hidden (with the GL lock free, and let go
// when the window quits), and the last frame shown again when the view is
// uncovered, also after another thread drew into it unseen, with the
// program's own GL state left exactly as it was.
#include "DesktopTest.h"
#include "ProbeGLView.h"
#include "ProbeWindow.h"

#include <View.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <DirectWindow.h>

#include <future>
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
	ProbeGLView* view;

	GLFixture()
	{
		window = new ProbeWindow(BRect(5, 25, 300, 315), &log, "GL");
		view = new ProbeGLView(window->Bounds());
		window->glView = view;
		window->Lock();
		window->AddChild(view);
		window->Unlock();
	}

	~GLFixture()
	{
		window->Lock();
		window->Quit();
	}

	// The window on screen, its view showing one colour.
	void ShowPainted(Rgb color)
	{
		window->Show();
		ASSERT_TRUE(WaitFor([&] { return log.directStates.Count() > 0; }));
		view->Paint(color);
		ASSERT_EQ(WaitForColor(150, 170, color), color);
	}
};

TEST(GLViewTest, ContextWorksInAttachedToWindowBeforeTheWindowShows)
{
	RunWithApplication([] {
		GLFixture gl;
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
				gl.view->LockGL();
				gl.view->LockGL();
				glClearColor(color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f, 1);
				glClear(GL_COLOR_BUFFER_BIT);
				gl.view->UnlockGL();
				unsigned char pixel[3] = {};
				glReadBuffer(GL_BACK);
				glReadPixels(10, 10, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
				*wrong += Rgb{pixel[0], pixel[1], pixel[2]} != color;
				gl.view->UnlockGL();
			}
		};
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
		ASSERT_NO_FATAL_FAILURE(gl.ShowPainted(kGreen));

		gl.window->Lock();
		gl.view->EnableDirectMode(false);
		gl.window->Unlock();
		gl.view->Paint(kBlue);
		EXPECT_EQ(ScreenShot::Take().At(150, 170), kGreen) << "nothing presented while off";

		gl.window->Lock();
		gl.view->EnableDirectMode(true);
		gl.window->Unlock();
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

// A window over the view until the view's colour is gone from the screen,
// then gone itself.
void coverAndUncover(Rgb shown)
{
	BWindow* cover = new BWindow(BRect(5, 25, 300, 315), "Cover", B_TITLED_WINDOW, 0);
	cover->Show();
	EXPECT_TRUE(WaitFor([&] { return ScreenShot::Take().At(150, 170) != shown; }));
	cover->Lock();
	cover->Quit();
}

TEST(GLViewTest, UncoveredViewShowsItsLastFrameAndKeepsTheProgramsState)
{
	RunWithApplication([] {
		GLFixture gl;
		ASSERT_NO_FATAL_FAILURE(gl.ShowPainted(kYellow));

		gl.view->LockGL();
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
		coverAndUncover(kYellow);

		EXPECT_EQ(WaitForColor(150, 170, kYellow), kYellow) << "the last frame, shown again";
		EXPECT_GT(gl.view->draws, drawsBefore);
		gl.view->LockGL();
		EXPECT_TRUE(GLState::Read() == before) << "the program's OpenGL state changed";
		gl.view->UnlockGL();
	});
}

// The window's thread never waits for another thread's frame to show the
// last one again: the thread that holds the GL lock shows it when it lets go.
TEST(GLViewTest, UncoveredViewWhileAnotherThreadHoldsTheGLLockLeavesTheReShowToIt)
{
	RunWithApplication([] {
		GLFixture gl;
		ASSERT_NO_FATAL_FAILURE(gl.ShowPainted(kYellow));

		std::promise<void> release;
		std::promise<void> held;
		std::thread holder([&] {
			gl.view->LockGL();
			held.set_value();
			release.get_future().wait();
			gl.view->UnlockGL();
		});
		held.get_future().wait();
		int drawsBefore = gl.view->draws;
		coverAndUncover(kYellow);
		EXPECT_TRUE(WaitFor([&] { return gl.view->draws > drawsBefore; }));
		auto windowFree = std::async(std::launch::async, [&] {
			gl.window->Lock();
			gl.window->Unlock();
		});
		EXPECT_EQ(windowFree.wait_for(std::chrono::seconds(10)), std::future_status::ready)
		    << "the window's thread waits for the GL lock to show the last frame";
		release.set_value();
		holder.join();
		EXPECT_EQ(WaitForColor(150, 170, kYellow), kYellow) << "the last frame, shown again";
	});
}

// A thread that draws frames of one colour and swaps them, without the
// window's lock, as a render thread does, until the view leaves its window.
// Made before the window's fixture, so that it outlives the window.
struct Drawer
{
	ProbeGLView* view = nullptr;
	std::atomic<bool> stop{false};
	std::atomic<int> swaps{0};
	std::thread thread;

	void Start(ProbeGLView* drawn, Rgb color)
	{
		view = drawn;
		view->onDetached = [this] {
			stop = true;
			thread.join();
		};
		thread = std::thread([this, color] {
			while (!stop) {
				view->LockGL();
				glClearColor(color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f, 1);
				glClear(GL_COLOR_BUFFER_BIT);
				view->SwapBuffers();
				view->UnlockGL();
				swaps++;
			}
		});
	}
};

void hide(GLFixture& gl)
{
	gl.window->Lock();
	gl.window->Hide();
	gl.window->Unlock();
	ASSERT_TRUE(WaitFor([&] {
		std::vector<uint32> states = gl.log.directStates.Values();
		return !states.empty() && (states.back() & B_DIRECT_MODE_MASK) == B_DIRECT_STOP;
	}));
}

// The drawer's swaps come to a stop: at most the one under way goes on.
int swapsSettle(const Drawer& drawer)
{
	int settled = drawer.swaps;
	for (int i = 0; i < 40; i++) {
		snooze(50000);
		if (drawer.swaps == settled)
			break;
		settled = drawer.swaps;
	}
	return settled;
}

// The window on screen with the drawer drawing in it, then hidden.
void hideWhileDrawing(GLFixture& gl, Drawer& drawer)
{
	gl.window->Show();
	drawer.Start(gl.view, kGreen);
	ASSERT_TRUE(WaitFor([&] { return drawer.swaps > 5; }));
	hide(gl);
}

TEST(GLViewTest, HiddenWindowHoldsItsDrawingThreadWithTheGLLockFree)
{
	RunWithApplication([] {
		Drawer drawer;
		GLFixture gl;
		hideWhileDrawing(gl, drawer);
		const int settled = swapsSettle(drawer);
		snooze(300000);
		EXPECT_EQ(drawer.swaps, settled) << "frames drawn for a hidden window";
		auto locked = std::async(std::launch::async, [&] {
			gl.view->LockGL();
			gl.view->UnlockGL();
		});
		EXPECT_EQ(locked.wait_for(std::chrono::seconds(5)), std::future_status::ready)
		    << "the waiting drawer holds the GL lock";
		// A thread that holds the window's lock is never held.
		gl.view->Paint(kBlue);

		gl.window->Lock();
		gl.window->Show();
		gl.window->Unlock();
		EXPECT_TRUE(WaitFor([&] { return drawer.swaps > settled + 3; }))
		    << "shown again, the drawer goes on";
		EXPECT_EQ(WaitForColor(150, 170, kGreen), kGreen);
	});
}

TEST(GLViewTest, QuittingAHiddenWindowLetsItsWaitingDrawerGo)
{
	RunWithApplication([] {
		Drawer drawer;
		GLFixture gl;
		hideWhileDrawing(gl, drawer);
		swapsSettle(drawer);
		// The fixture quits the window: its view's detach joins the drawer.
	});
}

TEST(GLViewTest, UncoveredViewShowsItsLastFrameAfterAnotherThreadDrewUnseen)
{
	RunWithApplication([] {
		GLFixture gl;
		ASSERT_NO_FATAL_FAILURE(gl.ShowPainted(kYellow));
		// As a pick does: drawn into the back buffer, never shown.
		std::thread([&] {
			gl.view->LockGL();
			glClearColor(0, 0, 1, 1);
			glClear(GL_COLOR_BUFFER_BIT);
			gl.view->UnlockGL();
		}).join();

		coverAndUncover(kYellow);
		EXPECT_EQ(WaitForColor(150, 170, kYellow), kYellow) << "the last frame, shown again";
	});
}

} // namespace
