// Frames per second of the view with 1, 8 and 31 copies of the default model
// in a 296 x 290 view, against a bare OpenGL loop that draws the same strips
// with the same lights and materials, one after the other in the same run.
// The bare loop has no render thread, no passes, no locks of the view, no
// option state and no counter: the ratio is what all of that costs. Beside
// it, the processor time a frame takes in each (every thread of the process,
// Mesa's workers too), which a busy machine disturbs far less than the clock.
#include <FindDirectory.h>
#include <GLView.h>
#include <Window.h>

#include <cstdio>
#include <vector>

#include "BenchApplication.h"
#include "CountingView.h"
#include "Measure.h"
#include "Tables.h"
#include "TriangleObject.h"

namespace {

constexpr float kWidth = 296;
constexpr float kHeight = 290;
constexpr bigtime_t kWarmUp = 500000;
constexpr bigtime_t kMeasure = 1500000;
// Bare loop and view take turns, round by round, so that a change in the
// machine's load meets both; the ratio is the median of the rounds' ratios.
constexpr int kRounds = 9;
constexpr double kTarget = 0.97;

struct Rate
{
	long frames = 0;
	bigtime_t time = 0;
	bigtime_t processor = 0;

	double perSecond() const { return time > 0 ? frames * 1e6 / time : 0; }
	double processorPerFrame() const { return frames > 0 ? double(processor) / frames : 0; }
};

Rate viewRate(int copies)
{
	CountingView* view = new CountingView(BRect(0, 0, kWidth, kHeight));
	for (int i = 1; i < copies; i++)
		view->objectList.AddItem(new TriangleObject(view, quentlePath));
	BWindow* window = showInWindow(view, kWidth, kHeight);
	view->EnableDirectMode(true);
	snooze(kWarmUp);
	const long startFrames = view->frames;
	const bigtime_t start = system_time();
	const bigtime_t startProcessor = processTime();
	snooze(kMeasure);
	Rate rate{view->frames - startFrames, system_time() - start, processTime() - startProcessor};
	window->Lock();
	window->Quit();
	return rate;
}

void colourLight(GLenum light, int colour)
{
	const GLfloat ambient[4] = {lights[colour][0][0], lights[colour][0][1], lights[colour][0][2],
	                            1};
	const GLfloat diffuse[4] = {lights[colour][1][0], lights[colour][1][1], lights[colour][1][2],
	                            1};
	const GLfloat specular[4] = {lights[colour][2][0], lights[colour][2][1], lights[colour][2][2],
	                             1};
	glEnable(light);
	glLightfv(light, GL_SPECULAR, specular);
	glLightfv(light, GL_DIFFUSE, diffuse);
	glLightfv(light, GL_AMBIENT, ambient);
}

// The OpenGL state the view draws its frames with, set once.
void setUpLikeTheView()
{
	glEnable(GL_DITHER);
	glEnable(GL_CULL_FACE);
	glCullFace(GL_BACK);
	glDepthFunc(GL_LESS);
	glEnable(GL_DEPTH_TEST);
	glShadeModel(GL_SMOOTH);
	const GLfloat upperCenter[4] = {0, 3, 3, 0};
	const GLfloat lowerLeft[4] = {-3, -3, 3, 0};
	glLightfv(GL_LIGHT0, GL_POSITION, upperCenter);
	glLightfv(GL_LIGHT1, GL_POSITION, lowerLeft);
	colourLight(GL_LIGHT0, 1);
	colourLight(GL_LIGHT1, 4);
	glFrontFace(GL_CW);
	glEnable(GL_LIGHTING);
	glEnable(GL_NORMALIZE);
	glMaterialf(GL_FRONT, GL_SHININESS, 76.8);
	glClearColor(0, 0, 0, 1);
	glViewport(0, 0, GLsizei(kWidth) + 1, GLsizei(kHeight) + 1);
	glMatrixMode(GL_PROJECTION);
	glLoadIdentity();
	glOrtho(-1, 1, -1, 1, -30, 30);
	glMatrixMode(GL_MODELVIEW);
	glLoadIdentity();
}

Rate bareRate(int copies)
{
	BGLView* view = new BGLView(BRect(0, 0, kWidth, kHeight), "bare view", B_FOLLOW_ALL, 0,
	                            BGL_RGB | BGL_DEPTH | BGL_DOUBLE);
	BWindow* window = showInWindow(view, kWidth, kHeight);
	view->EnableDirectMode(true);
	std::vector<TriangleObject*> objects;
	for (int i = 0; i < copies; i++)
		objects.push_back(new TriangleObject(nullptr, quentlePath));
	view->LockGL();
	setUpLikeTheView();
	view->UnlockGL();

	Rate rate;
	const bigtime_t measureFrom = system_time() + kWarmUp;
	const bigtime_t end = measureFrom + kMeasure;
	bigtime_t startProcessor = -1;
	for (bigtime_t now = system_time(); now < end; now = system_time()) {
		if (now >= measureFrom && startProcessor < 0)
			startProcessor = processTime();
		view->LockGL();
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		for (TriangleObject* object : objects) {
			object->SpinIt();
			object->Draw(false, nullptr);
		}
		view->SwapBuffers();
		view->UnlockGL();
		if (now >= measureFrom)
			rate.frames++;
	}
	rate.time = kMeasure;
	rate.processor = processTime() - startProcessor;
	for (TriangleObject* object : objects)
		delete object;
	window->Lock();
	window->Quit();
	return rate;
}

int bench()
{
	// The view's constructor fills quentlePath; the bare loop needs it first.
	char etc[1024] = "";
	find_directory(B_SYSTEM_ETC_DIRECTORY, -1, false, etc, sizeof etc);
	std::snprintf(quentlePath, sizeof quentlePath, "%s/quentle.data", etc);

	std::printf("frame rate, %g x %g view, %d rounds of %.1f s each\n", kWidth, kHeight, kRounds,
	            kMeasure / 1e6);
	std::printf("%8s %10s %10s %12s %8s %16s\n", "copies", "bare fps", "view fps", "median ratio",
	            "target", "cpu/frame ratio");
	bool met = true;
	for (int copies : {1, 8, 31}) {
		double bare = 0;
		double view = 0;
		std::vector<double> ratios;
		std::vector<double> processorRatios;
		for (int round = 0; round < kRounds; round++) {
			const Rate bareRound = bareRate(copies);
			const Rate viewRound = viewRate(copies);
			bare += bareRound.perSecond() / kRounds;
			view += viewRound.perSecond() / kRounds;
			ratios.push_back(viewRound.perSecond() / bareRound.perSecond());
			processorRatios.push_back(bareRound.processorPerFrame() /
			                          viewRound.processorPerFrame());
		}
		const double ratio = median(ratios);
		met = met && ratio >= kTarget;
		std::printf("%8d %10.1f %10.1f %12.3f %8s %16.3f\n", copies, bare, view, ratio,
		            ratio >= kTarget ? ">= 0.97" : "MISSED", median(processorRatios));
		std::fflush(stdout);
	}
	return met ? 0 : 1;
}

} // namespace

int main()
{
	BenchApplication application(bench);
	return application.RunBench();
}
