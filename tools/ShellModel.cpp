// ShellModel: see ShellModel.h. The spiral grows by a constant factor every
// turn, so every whorl is a scaled copy of the one before and the quads keep
// their proportions from the apex to the lip. The whorls are spaced so that
// the tube never runs into the turn inside it.
#include "ShellModel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double turns = 5;
constexpr double growthPerTurn = 2;
constexpr double spiralEnd = 2 * pi * turns;
// The height of the spine drops by this much for every unit it moves out.
constexpr double coneSlope = 1.5;
// The tube's radius as a part of its distance from the shell's axis.
constexpr double tubeRatio = 0.52;
// The last half turn widens the tube by a tenth into the opening.
constexpr double flare = 0.1;
constexpr double flareTurns = 0.5;
// The wall's thickness as a part of the tube's radius.
constexpr double wall = 0.1;

// Distance of the spine from the shell's axis at angle theta.
double spineRadius(double theta)
{
	return std::pow(growthPerTurn, (theta - spiralEnd) / (2 * pi));
}

double tubeRadius(double theta)
{
	const double t =
	    std::clamp((theta - (spiralEnd - 2 * pi * flareTurns)) / (2 * pi * flareTurns), 0.0, 1.0);
	return tubeRatio * spineRadius(theta) * (1 + flare * t * t * (3 - 2 * t));
}

} // namespace

ShellModel::ShellModel(int sides, int rings)
    : fSides(std::clamp(sides, 3, 511)), fRings(std::max(rings, 16)),
      fLipRings(std::max(4, fRings / 28)), fApexRings(std::max(2, fRings / 40))
{
	const int along = fRings - fLipRings - fApexRings;
	fOuterRings = along * 5 / 7;
	fInnerRings = along - fOuterRings;
	buildVertices();
}

ShellModel ShellModel::quentle()
{
	return ShellModel(28, 224);
}

// The ring runs once around the shell's material: out along the outside of the
// tube, around the lip, back along the inside, and around the rim at the apex.
// A point on a ring sits in the plane through the shell's axis at the ring's
// angle, displaced a little around the axis where the wall turns back.
ShellModel::Point ShellModel::ringPoint(int ring, int side) const
{
	double theta = 0;
	double radius = 0;
	double forward = 0;
	const double halfWall = wall / 2;
	if (ring < fOuterRings) {
		theta = spiralEnd * ring / fOuterRings;
		radius = tubeRadius(theta);
	} else if (ring < fOuterRings + fLipRings) {
		const double alpha = pi * (ring - fOuterRings) / fLipRings;
		theta = spiralEnd;
		radius = tubeRadius(theta) * (1 - halfWall + halfWall * std::cos(alpha));
		forward = tubeRadius(theta) * halfWall * std::sin(alpha);
	} else if (ring < fOuterRings + fLipRings + fInnerRings) {
		theta = spiralEnd * (1 - double(ring - fOuterRings - fLipRings) / fInnerRings);
		radius = tubeRadius(theta) * (1 - wall);
	} else {
		const double alpha = pi * (ring - fOuterRings - fLipRings - fInnerRings) / fApexRings;
		radius = tubeRadius(0) * (1 - halfWall - halfWall * std::cos(alpha));
		forward = -tubeRadius(0) * halfWall * std::sin(alpha);
	}
	const double phi = 2 * pi * side / fSides;
	const double fromAxis = spineRadius(theta) + radius * std::cos(phi);
	const double height = -coneSlope * spineRadius(theta) + radius * std::sin(phi);
	return Point{
	    fromAxis * std::cos(theta) - forward * std::sin(theta),
	    height,
	    fromAxis * std::sin(theta) + forward * std::cos(theta),
	};
}

int ShellModel::vertexIndex(int ring, int side) const
{
	return (ring % fRings) * fSides + side % fSides;
}

// Normals come from the grid itself: across the ring times along the tube,
// which points out of the material everywhere since the rings run around it.
void ShellModel::buildVertices()
{
	std::vector<Point> grid;
	for (int ring = 0; ring < fRings; ring++) {
		for (int side = 0; side < fSides; side++)
			grid.push_back(ringPoint(ring, side));
	}
	double low[3] = {grid[0].x, grid[0].y, grid[0].z};
	double high[3] = {low[0], low[1], low[2]};
	for (const Point& p : grid) {
		const double c[3] = {p.x, p.y, p.z};
		for (int a = 0; a < 3; a++) {
			low[a] = std::min(low[a], c[a]);
			high[a] = std::max(high[a], c[a]);
		}
	}
	const double centre[3] = {(low[0] + high[0]) / 2, (low[1] + high[1]) / 2,
	                          (low[2] + high[2]) / 2};
	const double reach = std::max({high[0] - centre[0], high[1] - centre[1], high[2] - centre[2]});

	for (int ring = 0; ring < fRings; ring++) {
		for (int side = 0; side < fSides; side++) {
			const Point& p = grid[vertexIndex(ring, side)];
			const Point& ahead = grid[vertexIndex(ring + 1, side)];
			const Point& behind = grid[vertexIndex(ring + fRings - 1, side)];
			const Point& left = grid[vertexIndex(ring, side + fSides - 1)];
			const Point& right = grid[vertexIndex(ring, side + 1)];
			const Point across{right.x - left.x, right.y - left.y, right.z - left.z};
			const Point along{ahead.x - behind.x, ahead.y - behind.y, ahead.z - behind.z};
			Point n{across.y * along.z - across.z * along.y,
			        across.z * along.x - across.x * along.z,
			        across.x * along.y - across.y * along.x};
			const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
			fVertices.push_back(Vertex{float((p.x - centre[0]) / reach),
			                           float((p.y - centre[1]) / reach),
			                           float((p.z - centre[2]) / reach), float(n.x / length),
			                           float(n.y / length), float(n.z / length)});
		}
	}
}

// Row r is the quads between ring r and ring r + 1. Quad j of it has the
// corners a = (r, j), b = (r + 1, j), c = (r + 1, j + 1), d = (r, j + 1),
// clockwise seen from outside; it is written as (d, a, b), (d, b, c), so that
// each quad shares the edge d-c with the next one and the row is one strip.
void ShellModel::write(std::FILE* file) const
{
	std::fprintf(file, "%d\n", int(fVertices.size()));
	for (const Vertex& v : fVertices)
		std::fprintf(file, "%.6g %.6g %.6g %.6g %.6g %.6g\n", v.x, v.y, v.z, v.nx, v.ny, v.nz);
	std::fprintf(file, "%d\n", 2 * fRings * fSides);
	for (int ring = 0; ring < fRings; ring++) {
		for (int side = 0; side < fSides; side++) {
			const int a = vertexIndex(ring, side);
			const int b = vertexIndex(ring + 1, side);
			const int c = vertexIndex(ring + 1, side + 1);
			const int d = vertexIndex(ring, side + 1);
			std::fprintf(file, "%d %d %d\n%d %d %d\n", d, a, b, d, b, c);
		}
	}
}
