// ScissorCull: see ScissorCull.h.
#include "ScissorCull.h"

#include <cmath>

namespace {

// product = left * right, 4 x 4 matrices by columns, as OpenGL keeps them.
void multiply(const GLfloat left[16], const GLfloat right[16], GLfloat product[16])
{
	for (int column = 0; column < 4; column++) {
		for (int row = 0; row < 4; row++) {
			GLfloat sum = 0;
			for (int k = 0; k < 4; k++)
				sum += left[k * 4 + row] * right[column * 4 + k];
			product[column * 4 + row] = sum;
		}
	}
}

// A filled polygon covers only pixels whose centres lie inside it, but a line
// reaches half a pixel and more beyond its ends and sides; two pixels also
// cover the rounding of the arithmetic here against OpenGL's own.
constexpr float marginPixels = 2;

} // namespace

void ModelBox::add(float x, float y, float z)
{
	const float point[3] = {x, y, z};
	const bool empty = low[0] > high[0];
	for (int i = 0; i < 3; i++) {
		low[i] = empty || point[i] < low[i] ? point[i] : low[i];
		high[i] = empty || point[i] > high[i] ? point[i] : high[i];
	}
}

ScissorCull::ScissorCull() : fActive(glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE)
{
	GLfloat modelview[16], projection[16];
	glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
	glGetFloatv(GL_PROJECTION_MATRIX, projection);
	multiply(projection, modelview, fToClip);
	glGetIntegerv(GL_VIEWPORT, fViewport);
	glGetIntegerv(GL_SCISSOR_BOX, fScissor);
}

// The box's eight corners in window coordinates span a rectangle that holds
// the whole box drawn, as long as every corner lies in front of the eye.
bool ScissorCull::mayReach(const ModelBox& box) const
{
	if (!fActive)
		return true;
	float left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
	for (int corner = 0; corner < 8; corner++) {
		const float v[3] = {corner & 1 ? box.high[0] : box.low[0],
		                    corner & 2 ? box.high[1] : box.low[1],
		                    corner & 4 ? box.high[2] : box.low[2]};
		float clip[4];
		for (int row = 0; row < 4; row++)
			clip[row] = fToClip[row] * v[0] + fToClip[4 + row] * v[1] + fToClip[8 + row] * v[2] +
			            fToClip[12 + row];
		if (!(clip[3] > 0))
			return true;
		const float x = fViewport[0] + (clip[0] / clip[3] + 1) * 0.5f * fViewport[2];
		const float y = fViewport[1] + (clip[1] / clip[3] + 1) * 0.5f * fViewport[3];
		if (!std::isfinite(x) || !std::isfinite(y))
			return true;
		left = std::fmin(left, x);
		right = std::fmax(right, x);
		bottom = std::fmin(bottom, y);
		top = std::fmax(top, y);
	}
	return right >= fScissor[0] - marginPixels &&
	       left <= fScissor[0] + fScissor[2] + marginPixels && top >= fScissor[1] - marginPixels &&
	       bottom <= fScissor[1] + fScissor[3] + marginPixels;
}
