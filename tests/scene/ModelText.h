// Model files for the tests, written from lists of vertices and triangles in
// the file's own layout.
#ifndef WHORLEX_TESTS_MODELTEXT_H
#define WHORLEX_TESTS_MODELTEXT_H

#include <array>
#include <sstream>
#include <string>
#include <vector>

using Vertex = std::array<float, 6>;
using Triangle = std::array<int, 3>;

inline std::string modelText(const std::vector<Vertex>& vertices,
                             const std::vector<Triangle>& triangles)
{
	std::ostringstream text;
	text.precision(9);
	text << vertices.size() << "\n";
	for (const Vertex& v : vertices)
		text << v[0] << " " << v[1] << " " << v[2] << " " << v[3] << " " << v[4] << " " << v[5]
		     << "\n";
	text << triangles.size() << "\n";
	for (const Triangle& t : triangles)
		text << t[0] << " " << t[1] << " " << t[2] << "\n";
	return text.str();
}

// count vertices on a line, each with the normal (0, 0, 1).
inline std::vector<Vertex> lineOfVertices(int count)
{
	std::vector<Vertex> vertices;
	for (int n = 0; n < count; n++)
		vertices.push_back({float(n), float(n % 2), 0, 0, 0, 1});
	return vertices;
}

// A row of quads chained as one strip: quad j has the corners 2j, 2j + 1,
// 2j + 3, 2j + 2 and is written as the pair (d, a, b), (d, b, c).
inline std::vector<Triangle> rowOfQuads(int quads)
{
	std::vector<Triangle> triangles;
	for (int j = 0; j < quads; j++) {
		const int a = 2 * j, b = 2 * j + 1, c = 2 * j + 3, d = 2 * j + 2;
		triangles.push_back({d, a, b});
		triangles.push_back({d, b, c});
	}
	return triangles;
}

#endif
