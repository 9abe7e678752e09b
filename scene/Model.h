// Model: the mesh of a model file, read once, scaled into the cube from -1 to
// 1 and chained into quad strips, with each strip's box for picking. Once made
// it never changes, so any number of scene objects, on any thread, may share
// one: nothing in it is written after its constructor but the arrays' own
// report of a bad index (see ItemArray.h), which happens under the GL lock of
// the view that draws it; two views drawing a model with bad indices at once
// would race there.
#ifndef WHORLEX_MODEL_H
#define WHORLEX_MODEL_H

#include "ItemArray.h"
#include "ScissorCull.h"

#include <cstdio>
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

class Model
{
public:
	// Reads the model file at path. A file that cannot be read, or holds fewer
	// or other numbers than it announces, is reported with one line on standard
	// error; the model keeps whatever whole records came before. Only a regular
	// file of at most maxFileBytes is read: anything else (a pipe, a device)
	// could block the reader or never end. The read stops early, with no
	// line, once the application is asked to quit.
	explicit Model(const char* path);
	~Model();
	Model(const Model&) = delete;
	Model& operator=(const Model&) = delete;

	// Draws one strip as GL_QUAD_STRIP, with its normals or without. The
	// caller holds the GL lock.
	void drawStrip(int strip, bool withNormals) const;

	ItemArray<MeshPoint> points;
	ItemArray<MeshTriangle> triangles;
	ItemArray<QuadStrip> strips;
	// Each strip's box in model coordinates, one for each strip, and the
	// box of them all.
	std::vector<ModelBox> stripBoxes;
	ModelBox box;
	// Why the file could not be read whole, as its error line says ("No such
	// file or directory", "reading stopped at vertex 3 of 4"); empty when it
	// was.
	std::string readFailure;

	// The largest model file read, 1 GiB: a model of twenty million vertices
	// fits, thousands of times the program's own.
	static constexpr size_t maxFileBytes = size_t(1) << 30;
	// readFailure of a read given up for a quit.
	static constexpr const char* quitting = "the program is quitting";

	// The working buffer of the strip builder: a longer run of quads is closed
	// early and goes on as a new strip.
	static constexpr int stripBufferSize = 1024;

private:
	std::FILE* open(const char* path);
	void read(NumberScanner& scanner, const char* path);
	bool readPoints(NumberScanner& scanner, const char* path);
	bool readTriangles(NumberScanner& scanner, const char* path);
	void scalePoints(const char* path);
	void buildStrips();
	void closeStrip(const int* buffer, int count);
	void makeStripBoxes();
};

#endif
