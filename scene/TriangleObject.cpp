// TriangleObject: see TriangleObject.h.
#include "TriangleObject.h"

#include <GL/gl.h>

#include "ModelCache.h"
#include "ObjectView.h"
#include "ScissorCull.h"
#include "Tables.h"

namespace {

float alphaOf(int solidity)
{
	if (solidity == 0)
		return 1.0;
	return solidity == 1 ? 0.95 : 0.6;
}

} // namespace

TriangleObject::TriangleObject(ObjectView* parentView, const char* path)
    : GLObject(parentView), model(ModelCache::Load(path)),
      geometry(parentView != nullptr ? parentView->geometry.For(model) : nullptr)
{
}

TriangleObject::~TriangleObject() = default;

void TriangleObject::DoDrawing(bool forID)
{
	if (forID) {
		glDisable(GL_BLEND);
		glDepthMask(GL_TRUE);
		drawIdentification();
		return;
	}
	applyMaterial();
	if (geometry != nullptr) {
		geometry->Draw(&parentView->stopping);
		return;
	}
	for (int s = 0; s < model->strips.count(); s++)
		model->drawStrip(s, true);
}

// A colour index outside the table (never set by the menus) draws red, the
// colour of a new object, rather than reading past the table.
void TriangleObject::applyMaterial() const
{
	const int solid = solidity;
	const int index = color;
	const float* m = materials[index >= 0 && index < 6 ? index : 4];
	const float alpha = alphaOf(solid);
	const float ambient[4] = {m[0], m[1], m[2], alpha};
	const float diffuse[4] = {m[3], m[4], m[5], alpha};
	const float specular[4] = {m[6], m[7], m[8], alpha};
	if (solid != 0) {
		// Culling stays off after the object: the view puts its own state back
		// between the solid and the see-through objects.
		glBlendFunc(GL_SRC_ALPHA, GL_ONE);
		glEnable(GL_BLEND);
		glDepthMask(GL_FALSE);
		glDisable(GL_CULL_FACE);
	} else {
		glDisable(GL_BLEND);
		glDepthMask(GL_TRUE);
	}
	glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
	glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
	glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
	// Unlit, the object shows the current colour rather than its material;
	// lit, the current colour has no effect. Set here, whatever colour the
	// counter or a click's picking left behind never shows on the object.
	glColor4fv(diffuse);
}

// Picking draws unlit, where normals do nothing, into a scissor box around
// the clicked pixel: a strip whose box cannot reach it is left out, which
// leaves every pixel of the box as it would have been; so is the whole copy
// when the model's box cannot.
void TriangleObject::drawIdentification()
{
	const ScissorCull cull;
	if (!cull.mayReach(model->box))
		return;
	for (int s = 0; s < model->strips.count(); s++) {
		if (cull.mayReach(model->stripBoxes[size_t(s)]))
			model->drawStrip(s, false);
	}
}
