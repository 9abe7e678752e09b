// TriangleObject: see TriangleObject.h.
#include "TriangleObject.h"

#include <GL/gl.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "NumberScanner.h"
#include "ScissorCull.h"
#include "Tables.h"

namespace {

// Each prints the error line and answers its reason, for the user to see.
std::string reportUnreadable(const char* path, int error)
{
	std::fprintf(stderr, "Whorlex: cannot read model file \"%s\": %s\n", path,
	             std::strerror(error));
	return std::strerror(error);
}

std::string reportStop(const char* path, const std::string& where)
{
	std::fprintf(stderr, "Whorlex: model file \"%s\": reading stopped at %s\n", path,
	             where.c_str());
	return "reading stopped at " + where;
}

std::string reportStop(const char* path, const char* record, int number, int announced)
{
	return reportStop(path, std::string(record) + " " + std::to_string(number) + " of " +
	                            std::to_string(announced));
}

// The pair starting with next goes on from the quad that previous closed:
// they share the edge p-s of that quad.
bool continuesStrip(const MeshTriangle& previous, const MeshTriangle& next)
{
	return previous.index[0] == next.index[1] && previous.index[2] == next.index[2];
}

// As many of the announced records as the rest of the text could hold, each
// number taking at least a character and a separator: room made for them at
// once is never more than the file can fill.
int recordsThatFit(const NumberScanner& scanner, int announced, int numbers)
{
	const size_t fit = (scanner.remaining() + 1) / (2 * numbers);
	return fit < size_t(announced) ? int(fit) : announced;
}

float alphaOf(int solidity)
{
	if (solidity == 0)
		return 1.0;
	return solidity == 1 ? 0.95 : 0.6;
}

} // namespace

TriangleObject::TriangleObject(ObjectView* parentView, const char* path)
    : GLObject(parentView), points(100, 100), triangles(100, 100), strips(50, 50)
{
	std::FILE* file = std::fopen(path, "r");
	if (file == nullptr) {
		readFailure = reportUnreadable(path, errno);
		return;
	}
	NumberScanner scanner(file);
	if (scanner.errorNumber() != 0) {
		readFailure = reportUnreadable(path, scanner.errorNumber());
	} else {
		const bool pointsRead = readPoints(scanner, path);
		scalePoints(path);
		if (pointsRead && readTriangles(scanner, path))
			buildStrips();
	}
	std::fclose(file);
}

TriangleObject::~TriangleObject()
{
	for (int i = 0; i < strips.count(); i++)
		std::free(strips[i].indices);
}

// False when reading stopped before the last announced vertex.
bool TriangleObject::readPoints(NumberScanner& scanner, const char* path)
{
	int announced = 0;
	if (!scanner.readInt(announced) || announced < 0) {
		readFailure = reportStop(path, "the vertex count");
		return false;
	}
	points.reserve(recordsThatFit(scanner, announced, 6));
	for (int i = 0; i < announced; i++) {
		MeshPoint p;
		if (!scanner.readFloat(p.x) || !scanner.readFloat(p.y) || !scanner.readFloat(p.z) ||
		    !scanner.readFloat(p.nx) || !scanner.readFloat(p.ny) || !scanner.readFloat(p.nz)) {
			readFailure = reportStop(path, "vertex", i + 1, announced);
			return false;
		}
		points.append(p);
	}
	return true;
}

// True once the triangle count was read, even when the triangles themselves
// stopped early: the whole ones still make strips.
bool TriangleObject::readTriangles(NumberScanner& scanner, const char* path)
{
	int announced = 0;
	if (!scanner.readInt(announced) || announced < 0) {
		readFailure = reportStop(path, "the triangle count");
		return false;
	}
	triangles.reserve(recordsThatFit(scanner, announced, 3));
	for (int i = 0; i < announced; i++) {
		MeshTriangle t;
		if (!scanner.readInt(t.index[0]) || !scanner.readInt(t.index[1]) ||
		    !scanner.readInt(t.index[2])) {
			readFailure = reportStop(path, "triangle", i + 1, announced);
			break;
		}
		triangles.append(t);
	}
	return true;
}

// Brings the farthest coordinate to +-1. A coordinate that is not a finite
// number would make every other vertex 0 or NaN, so it takes no part in the
// scale and is itself set to 0, the model's centre on that axis. With every
// coordinate 0 there is nothing to scale.
void TriangleObject::scalePoints(const char* path)
{
	float largest = 0;
	int nonFinite = 0;
	int firstNonFinite = 0;
	for (int i = 0; i < points.count(); i++) {
		const MeshPoint& p = points[i];
		if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
			if (nonFinite++ == 0)
				firstNonFinite = i + 1;
		}
		for (float c : {p.x, p.y, p.z}) {
			if (std::isfinite(c) && std::fabs(c) > largest)
				largest = std::fabs(c);
		}
	}
	const float scale = largest > 0 ? largest : 1;
	for (int i = 0; i < points.count(); i++) {
		MeshPoint& p = points[i];
		for (float* c : {&p.x, &p.y, &p.z})
			*c = std::isfinite(*c) ? *c / scale : 0;
	}
	if (nonFinite > 0)
		std::fprintf(
		    stderr,
		    "Whorlex: model file \"%s\": %d vertices (the first is vertex %d) have coordinates "
		    "that are not finite numbers; those coordinates are set to 0\n",
		    path, nonFinite, firstNonFinite);
}

// Chains the pairs of triangles into quad strips. A pair that lacks its second
// triangle (an odd count, or fewer than two) is reported by the array's check
// and ends the building.
void TriangleObject::buildStrips()
{
	int buffer[stripBufferSize];
	int count = 0;
	for (int k = 0; k == 0 || k < triangles.count(); k += 2) {
		if (!triangles.checkIndex(k) || !triangles.checkIndex(k + 1))
			break;
		const MeshTriangle& first = triangles[k];
		const MeshTriangle& second = triangles[k + 1];
		if (count > 0 && count + 2 <= stripBufferSize && continuesStrip(triangles[k - 1], first)) {
			buffer[count++] = second.index[0];
			buffer[count++] = second.index[2];
			continue;
		}
		if (count > 0)
			closeStrip(buffer, count);
		buffer[0] = first.index[1];
		buffer[1] = first.index[2];
		buffer[2] = first.index[0];
		buffer[3] = second.index[2];
		count = 4;
	}
	if (count > 0)
		closeStrip(buffer, count);
}

void TriangleObject::closeStrip(const int* buffer, int count)
{
	int* indices = static_cast<int*>(std::malloc(sizeof(int) * count));
	if (indices == nullptr) {
		std::fprintf(stderr, "Whorlex: out of memory; a strip of a model is left out\n");
		return;
	}
	std::memcpy(indices, buffer, sizeof(int) * count);
	strips.append(QuadStrip{count, indices});
}

void TriangleObject::DoDrawing(bool forID)
{
	if (forID) {
		glDisable(GL_BLEND);
		glDepthMask(GL_TRUE);
		drawIdentification();
		return;
	}
	applyMaterial();
	for (int s = 0; s < strips.count(); s++)
		drawStrip(strips[s], true);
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
// leaves every pixel of the box as it would have been.
void TriangleObject::drawIdentification()
{
	if (stripBoxes.size() != size_t(strips.count()))
		makeStripBoxes();
	const ScissorCull cull;
	for (int s = 0; s < strips.count(); s++) {
		if (cull.mayReach(stripBoxes[s]))
			drawStrip(strips[s], false);
	}
}

// The strips never change once made, so neither do their boxes. Every vertex
// a strip draws is looked up as its drawing looks it up.
void TriangleObject::makeStripBoxes()
{
	stripBoxes.assign(size_t(strips.count()), ModelBox());
	for (int s = 0; s < strips.count(); s++) {
		const QuadStrip& strip = strips[s];
		for (int i = 0; i < strip.count; i++) {
			const MeshPoint& p = points[strip.indices[i]];
			stripBoxes[s].add(p.x, p.y, p.z);
		}
	}
}

void TriangleObject::drawStrip(const QuadStrip& strip, bool withNormals)
{
	glBegin(GL_QUAD_STRIP);
	for (int i = 0; i < strip.count; i++) {
		const MeshPoint& p = points[strip.indices[i]];
		if (withNormals)
			glNormal3f(p.nx, p.ny, p.nz);
		glVertex3f(p.x, p.y, p.z);
	}
	glEnd();
}
