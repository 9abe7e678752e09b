// BareScene: see BareScene.h.
#include "BareScene.h"

#include "Tables.h"
#include "TriangleObject.h"

namespace {

// Row colour of the lights table holds three RGB triples, ambient, diffuse and specular in that
// order; each gets an alpha of 1 here.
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

} // namespace

void BareScene::SetUp(int width, int height)
{
	glEnable(GL_DITHER);
	glEnable(GL_CULL_FACE);
	glCullFace(GL_BACK);
	glDepthFunc(GL_LESS);
	glEnable(GL_DEPTH_TEST);
	glShadeModel(GL_SMOOTH);
	// A fourth component of 0 makes each light a direction, not a place. OpenGL transforms it by
	// the modelview matrix current at the glLightfv call, so this relies on that still being the
	// identity.
	const GLfloat upperCenter[4] = {0, 3, 3, 0};
	const GLfloat lowerLeft[4] = {-3, -3, 3, 0};
	glLightfv(GL_LIGHT0, GL_POSITION, upperCenter);
	glLightfv(GL_LIGHT1, GL_POSITION, lowerLeft);
	colourLight(GL_LIGHT0, 1);
	colourLight(GL_LIGHT1, 4);
	// With back faces culled, only triangles wound clockwise on screen are drawn.
	glFrontFace(GL_CW);
	glEnable(GL_LIGHTING);
	glEnable(GL_NORMALIZE);
	glMaterialf(GL_FRONT, GL_SHININESS, 76.8);
	glClearColor(0, 0, 0, 1);
	glViewport(0, 0, width, height);
	glMatrixMode(GL_PROJECTION);
	glLoadIdentity();
	glOrtho(-1, 1, -1, 1, -30, 30);
	glMatrixMode(GL_MODELVIEW);
	glLoadIdentity();
}

BareScene::BareScene(int copies, const char* modelPath)
{
	// The scene owns these objects until its destructor; they get no view.
	for (int i = 0; i < copies; i++)
		fObjects.push_back(new TriangleObject(nullptr, modelPath));
}

BareScene::~BareScene()
{
	for (TriangleObject* object : fObjects)
		delete object;
}

void BareScene::DrawFrame(int flushEvery)
{
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
	int drawn = 0;
	for (TriangleObject* object : fObjects) {
		object->SpinIt();
		object->Draw(false, nullptr);
		// Testing flushEvery first keeps 0 out of the modulo. With 31 copies and flushEvery 8,
		// flushes follow copies 8, 16 and 24.
		if (flushEvery > 0 && ++drawn % flushEvery == 0)
			glFlush();
	}
}
