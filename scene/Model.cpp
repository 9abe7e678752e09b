// Model: see Model.h.
#include "Model.h"

#include <GL/gl.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <Application.h>

#include "NumberScanner.h"

namespace {

const char* const tooLarge = "it is larger than 1 GiB, the most a model file may hold";

// Each prints the error line and answers its reason, for the user to see.
std::string reportUnreadable(const char* path, const std::string& reason)
{
	std::fprintf(stderr, "Whorlex: cannot read model file \"%s\": %s\n", path, reason.c_str());
	return reason;
}

std::string reportStop(const char* path, const std::string& where)
{
	std::fprintf(stderr, "Whorlex: model file \"%s\": reading stopped at %s\n", path,
	             where.c_str());
	return "reading stopped at " + where;
}

// Reading stopped at where: for the file's own fault, the bound, or a quit,
// which is not the user's to hear of.
std::string reportStop(const NumberScanner& scanner, const char* path, const std::string& where)
{
	if (scanner.stopped())
		return Model::quitting;
	if (scanner.limitReached())
		return reportUnreadable(path, tooLarge);
	return reportStop(path, where);
}

std::string reportStop(const NumberScanner& scanner, const char* path, const char* record,
                       int number, int announced)
{
	return reportStop(scanner, path,
	                  std::string(record) + " " + std::to_string(number) + " of " +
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

} // namespace

Model::Model(const char* path) : points(100, 100), triangles(100, 100), strips(50, 50)
{
	std::FILE* file = open(path);
	if (file == nullptr)
		return;
	// One byte past the bound tells a file that grew past it while read.
	NumberScanner scanner(file, maxFileBytes + 1, &BApplication::QuitAsked);
	if (scanner.errorNumber() != 0)
		readFailure = reportUnreadable(path, std::strerror(scanner.errorNumber()));
	else
		read(scanner, path);
	std::fclose(file);
}

// Opened without waiting, a pipe with no writer or a device is found out
// before anything is read from it.
std::FILE* Model::open(const char* path)
{
	const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
	if (descriptor < 0) {
		readFailure = reportUnreadable(path, std::strerror(errno));
		return nullptr;
	}
	struct stat status;
	std::string refusal;
	if (fstat(descriptor, &status) != 0)
		refusal = std::strerror(errno);
	else if (S_ISDIR(status.st_mode))
		refusal = std::strerror(EISDIR);
	else if (!S_ISREG(status.st_mode))
		refusal = "it is not a regular file";
	else if (size_t(status.st_size) > maxFileBytes)
		refusal = tooLarge;
	std::FILE* file = nullptr;
	if (refusal.empty() && fcntl(descriptor, F_SETFL, 0) == 0)
		file = fdopen(descriptor, "r");
	if (file == nullptr) {
		readFailure = reportUnreadable(path, refusal.empty() ? std::strerror(errno) : refusal);
		::close(descriptor);
	}
	return file;
}

void Model::read(NumberScanner& scanner, const char* path)
{
	const bool pointsRead = readPoints(scanner, path);
	scalePoints(path);
	if (pointsRead && readTriangles(scanner, path))
		buildStrips();
	makeStripBoxes();
}

Model::~Model()
{
	for (int i = 0; i < strips.count(); i++)
		std::free(strips[i].indices);
}

// False when reading stopped before the last announced vertex.
bool Model::readPoints(NumberScanner& scanner, const char* path)
{
	int announced = 0;
	if (!scanner.readInt(announced) || announced < 0) {
		readFailure = reportStop(scanner, path, "the vertex count");
		return false;
	}
	points.reserve(recordsThatFit(scanner, announced, 6));
	for (int i = 0; i < announced; i++) {
		MeshPoint p;
		if (!scanner.readFloat(p.x) || !scanner.readFloat(p.y) || !scanner.readFloat(p.z) ||
		    !scanner.readFloat(p.nx) || !scanner.readFloat(p.ny) || !scanner.readFloat(p.nz)) {
			readFailure = reportStop(scanner, path, "vertex", i + 1, announced);
			return false;
		}
		points.append(p);
	}
	return true;
}

// True once the triangle count was read, even when the triangles themselves
// stopped early: the whole ones still make strips.
bool Model::readTriangles(NumberScanner& scanner, const char* path)
{
	int announced = 0;
	if (!scanner.readInt(announced) || announced < 0) {
		readFailure = reportStop(scanner, path, "the triangle count");
		return false;
	}
	triangles.reserve(recordsThatFit(scanner, announced, 3));
	for (int i = 0; i < announced; i++) {
		MeshTriangle t;
		if (!scanner.readInt(t.index[0]) || !scanner.readInt(t.index[1]) ||
		    !scanner.readInt(t.index[2])) {
			readFailure = reportStop(scanner, path, "triangle", i + 1, announced);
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
void Model::scalePoints(const char* path)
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
void Model::buildStrips()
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

void Model::closeStrip(const int* buffer, int count)
{
	int* indices = static_cast<int*>(std::malloc(sizeof(int) * count));
	if (indices == nullptr) {
		std::fprintf(stderr, "Whorlex: out of memory; a strip of a model is left out\n");
		return;
	}
	std::memcpy(indices, buffer, sizeof(int) * count);
	strips.append(QuadStrip{count, indices});
}

// A bad index draws the array's zeroed element, the origin, so the box takes
// the origin in for it. The index is left for the drawing to report, once.
void Model::makeStripBoxes()
{
	stripBoxes.assign(size_t(strips.count()), ModelBox());
	for (int s = 0; s < strips.count(); s++) {
		const QuadStrip& strip = strips[s];
		for (int i = 0; i < strip.count; i++) {
			const int index = strip.indices[i];
			if (index < 0 || index >= points.count()) {
				stripBoxes[s].add(0, 0, 0);
				box.add(0, 0, 0);
				continue;
			}
			const MeshPoint& p = points[index];
			stripBoxes[s].add(p.x, p.y, p.z);
			box.add(p.x, p.y, p.z);
		}
	}
}

void Model::drawStrip(int s, bool withNormals) const
{
	const QuadStrip& strip = strips[s];
	glBegin(GL_QUAD_STRIP);
	for (int i = 0; i < strip.count; i++) {
		const MeshPoint& p = points[strip.indices[i]];
		if (withNormals)
			glNormal3f(p.nx, p.ny, p.nz);
		glVertex3f(p.x, p.y, p.z);
	}
	glEnd();
}
