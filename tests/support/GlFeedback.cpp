// GlFeedback: see GlFeedback.h.
#include "GlFeedback.h"

#include <GL/gl.h>

#include <stdexcept>

namespace {

// Relies on GL_3D storing x, y and z per vertex, so at moves on by three. at() throws
// std::out_of_range if the vertex runs past the buffer.
FeedbackVertex takeVertex(const std::vector<GLfloat>& buffer, size_t& at)
{
	const FeedbackVertex v{buffer.at(at), buffer.at(at + 1), buffer.at(at + 2)};
	at += 3;
	return v;
}

} // namespace

std::vector<FeedbackPrimitive> captureFeedback(const std::function<void()>& draw, int bufferFloats)
{
	std::vector<GLfloat> buffer(bufferFloats);
	// OpenGL needs the buffer before it enters feedback mode.
	glFeedbackBuffer(bufferFloats, GL_3D, buffer.data());
	glRenderMode(GL_FEEDBACK);
	draw();
	// Leaving feedback mode returns how many floats were written, or a negative number when they
	// did not fit.
	const GLint used = glRenderMode(GL_RENDER);
	if (used < 0)
		throw std::runtime_error("the feedback buffer overflowed");

	std::vector<FeedbackPrimitive> primitives;
	size_t at = 0;
	while (at < size_t(used)) {
		const GLint token = GLint(buffer[at++]);
		if (token == GL_POINT_TOKEN) {
			primitives.push_back({FeedbackPrimitive::point, {takeVertex(buffer, at)}});
		} else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
			FeedbackPrimitive line{FeedbackPrimitive::line, {}};
			line.vertices.push_back(takeVertex(buffer, at));
			line.vertices.push_back(takeVertex(buffer, at));
			primitives.push_back(line);
		} else if (token == GL_POLYGON_TOKEN) {
			FeedbackPrimitive polygon{FeedbackPrimitive::polygon, {}};
			// The vertex count follows the token as a float, so a triangle takes 1 + 1 + 9 = 11
			// values.
			const int count = int(buffer.at(at++));
			for (int i = 0; i < count; i++)
				polygon.vertices.push_back(takeVertex(buffer, at));
			primitives.push_back(polygon);
		} else if (token == GL_PASS_THROUGH_TOKEN) {
			// Skips the one value that follows a pass-through token.
			at++;
		} else if (token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
		           token == GL_COPY_PIXEL_TOKEN) {
			// Read only to step over the raster position; otherwise its x would be taken for the
			// next token.
			takeVertex(buffer, at);
		} else {
			throw std::runtime_error("unknown feedback token");
		}
	}
	return primitives;
}
