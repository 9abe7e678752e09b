// TriangleObject: the scene object whose geometry is the mesh of a model file,
// scaled into the cube from -1 to 1 and chained into quad strips once, when it
// is made. Drawing then only walks the strips: it never reads outside the
// arrays, whatever the file held, and allocates nothing but, on the first
// click's picking, a box for each strip.
#ifndef WHORLEX_TRIANGLEOBJECT_H
#define WHORLEX_TRIANGLEOBJECT_H

#include "GLObject.h"
#include "ItemArray.h"
#include "ScissorCull.h"

#include <string>
#include <vector>

class NumberScanner;

// One vertex as the file gives it: position, then normal.
struct MeshPoint
{
	float x, y, z;
	float nx, ny, nz;
};

// Three zero-based vertex indices. The file's triangles come in pairs
// (p, q, r), (p, r, s), each pair the quad p, q, r, s split along p-r.
struct MeshTriangle
{
	int index[3];
};

// count vertex indices in pairs, drawn as GL_QUAD_STRIP; indices is a heap
// array of exactly count entries, owned by the strip.
struct QuadStrip
{
	int count;
	int* indices;
};

class TriangleObject : public GLObject
{
public:
	// Reads the model file at path. A file that cannot be read, or holds fewer
	// or other numbers than it announces, is reported with one line on standard
	// error; the object keeps whatever whole records came before.
	TriangleObject(ObjectView* parentView, const char* path);
	~TriangleObject() override;

	void DoDrawing(bool forID) override;

	ItemArray<MeshPoint> points;
	ItemArray<MeshTriangle> triangles;
	ItemArray<QuadStrip> strips;
	// Why the file could not be read whole, as its error line says ("No such
	// file or directory", "reading stopped at vertex 3 of 4"); empty when it
	// was.
	std::string readFailure;

	// The working buffer of the strip builder: a longer run of quads is closed
	// early and goes on as a new strip.
	static constexpr int stripBufferSize = 1024;

private:
	bool readPoints(NumberScanner& scanner, const char* path);
	bool readTriangles(NumberScanner& scanner, const char* path);
	void scalePoints(const char* path);
	void buildStrips();
	void closeStrip(const int* buffer, int count);
	void applyMaterial() const;
	void drawIdentification();
	void makeStripBoxes();
	void drawStrip(const QuadStrip& strip, bool withNormals);

	// Each strip's box in model coordinates, made by the first identification
	// drawing; only that drawing reads them, under the view's GL lock.
	std::vector<ModelBox> stripBoxes;
};

#endif
