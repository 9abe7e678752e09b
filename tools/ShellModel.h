// ShellModel: the program's face, a spiral shell. A tube swept along a conical
// logarithmic spiral, growing from a closed apex to a flared, rounded lip,
// with a wall of its own thickness, so that the surface is closed and every
// part of it is seen from outside. It is a grid of rings around the tube:
// each row of quads between two rings is one quad strip. Front faces wind
// clockwise seen from outside, where the normals point.
#ifndef WHORLEX_SHELLMODEL_H
#define WHORLEX_SHELLMODEL_H

#include <cstdio>
#include <vector>

class ShellModel
{
public:
	struct Vertex
	{
		float x, y, z;
		float nx, ny, nz;
	};

	// sides quads around the tube (at most 511, the longest strip the model
	// reader keeps whole), rings rows of quads along it (at least 16).
	ShellModel(int sides, int rings);

	// The shape of "quentle.data".
	static ShellModel quentle();

	int rows() const { return fRings; }
	int quadsPerRow() const { return fSides; }
	const std::vector<Vertex>& vertices() const { return fVertices; }

	// The vertex count, the vertices, the triangle count and the triangles,
	// one record a line, with six significant digits.
	void write(std::FILE* file) const;

private:
	struct Point
	{
		double x, y, z;
	};

	Point ringPoint(int ring, int side) const;
	void buildVertices();
	int vertexIndex(int ring, int side) const;

	int fSides;
	int fRings;
	int fOuterRings;
	int fLipRings;
	int fInnerRings;
	int fApexRings;
	std::vector<Vertex> fVertices;
};

#endif
