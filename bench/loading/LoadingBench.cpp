// loading-bench: times the construction of a TriangleObject (reading, scaling,
// building the strips) from a shell of 200,000 vertices against a plain fscanf
// loop reading the same file, in one run, and checks that both read the same
// numbers to the bit. The file is mostly plain decimals, as a model is, mixed
// with the other notations fscanf accepts (signs, exponents, hexadecimal
// floats, "nan" and "inf" in normals, assorted white space), so the check
// covers more than the common decimal. Prints both times and their ratio.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "Model.h"
#include "ShellModel.h"

namespace {

struct Baseline
{
	std::vector<MeshPoint> points;
	std::vector<MeshTriangle> triangles;
};

// A shell of 200 x 1000 vertices, each number in one of several notations.
void writeModel(const char* path)
{
	const ShellModel shell(200, 1000);
	std::FILE* file = std::fopen(path, "w");
	std::mt19937 random(7);
	std::uniform_int_distribution<int> roll(0, 99);
	// A space between the numbers of a record and a line break after it, as
	// a model is written; one separator in fifty is other white space.
	const char* oddSpaces[] = {"\t", "  ", "\r\n", " \t\v\f "};
	auto space = [&](const char* usual) {
		std::fputs(roll(random) < 2 ? oddSpaces[roll(random) % 4] : usual, file);
	};
	std::uniform_int_distribution<int> rare(0, 9999);
	auto number = [&](float v, const char* after) {
		const int r = roll(random);
		std::fprintf(file, r < 96 ? "%.6g" : r < 99 ? "%+.7e" : "%a", double(v));
		space(after);
	};
	const char* strange[] = {"nan", "-inf", "Infinity", "NAN"};
	std::fprintf(file, "%d\n", int(shell.vertices().size()));
	for (const ShellModel::Vertex& v : shell.vertices()) {
		for (float c : {v.x, v.y, v.z})
			number(c, " ");
		// Normals are kept as read, so an odd one that is no number at all
		// does no harm to the rest.
		const float normal[3] = {v.nx, v.ny, v.nz};
		for (int i = 0; i < 3; i++) {
			const char* after = i == 2 ? "\n" : " ";
			if (rare(random) == 0) {
				std::fputs(strange[roll(random) % 4], file);
				space(after);
			} else {
				number(normal[i], after);
			}
		}
	}
	const int sides = shell.quadsPerRow();
	const int rows = shell.rows();
	std::fprintf(file, "\n%d\n", 2 * rows * sides);
	for (int r = 0; r < rows; r++) {
		for (int s = 0; s < sides; s++) {
			const int a = r * sides + s;
			const int b = ((r + 1) % rows) * sides + s;
			const int c = ((r + 1) % rows) * sides + (s + 1) % sides;
			const int d = r * sides + (s + 1) % sides;
			const int corners[6] = {d, a, b, d, b, c};
			for (int i = 0; i < 6; i++) {
				std::fprintf(file, roll(random) < 95 ? "%d" : "%+d", corners[i]);
				space(i % 3 == 2 ? "\n" : " ");
			}
		}
	}
	std::fclose(file);
}

Baseline readWithFscanf(const char* path)
{
	Baseline b;
	std::FILE* file = std::fopen(path, "r");
	int n = 0;
	if (std::fscanf(file, "%d", &n) == 1) {
		for (int i = 0; i < n; i++) {
			MeshPoint p;
			if (std::fscanf(file, "%f %f %f %f %f %f", &p.x, &p.y, &p.z, &p.nx, &p.ny, &p.nz) != 6)
				break;
			b.points.push_back(p);
		}
	}
	int m = 0;
	if (std::fscanf(file, "%d", &m) == 1) {
		for (int i = 0; i < m; i++) {
			MeshTriangle t;
			if (std::fscanf(file, "%d %d %d", &t.index[0], &t.index[1], &t.index[2]) != 3)
				break;
			b.triangles.push_back(t);
		}
	}
	std::fclose(file);
	return b;
}

// The object holds its positions scaled by the largest one; the same float
// division on the baseline's numbers must give the same bits.
bool sameNumbers(const Model& model, const Baseline& b)
{
	if (model.points.count() != int(b.points.size()) ||
	    model.triangles.count() != int(b.triangles.size()))
		return false;
	float largest = 0;
	for (const MeshPoint& p : b.points) {
		for (float c : {p.x, p.y, p.z})
			largest = std::fmax(largest, std::fabs(c));
	}
	for (size_t i = 0; i < b.points.size(); i++) {
		MeshPoint expected = b.points[i];
		expected.x /= largest;
		expected.y /= largest;
		expected.z /= largest;
		if (std::memcmp(&model.points[int(i)], &expected, sizeof expected) != 0)
			return false;
	}
	for (size_t i = 0; i < b.triangles.size(); i++) {
		if (std::memcmp(&model.triangles[int(i)], &b.triangles[i], sizeof(MeshTriangle)) != 0)
			return false;
	}
	return true;
}

double seconds(std::chrono::steady_clock::duration d)
{
	return std::chrono::duration<double>(d).count();
}

} // namespace

int main()
{
	char path[] = "/tmp/whorlex-loading-XXXXXX";
	const int fd = mkstemp(path);
	if (fd < 0) {
		std::perror("mkstemp");
		return 1;
	}
	close(fd);
	writeModel(path);

	using clock = std::chrono::steady_clock;
	double best[2] = {1e30, 1e30};
	bool same = true;
	for (int round = 0; round < 5; round++) {
		const clock::time_point start = clock::now();
		const Baseline baseline = readWithFscanf(path);
		const clock::time_point middle = clock::now();
		const Model model(path);
		const clock::time_point end = clock::now();
		best[0] = std::fmin(best[0], seconds(middle - start));
		best[1] = std::fmin(best[1], seconds(end - middle));
		same = same && sameNumbers(model, baseline) && model.strips.count() == 1000;
	}
	std::remove(path);

	std::printf("model: 200000 vertices, 400000 triangles; numbers 96%% %%.6g, 3%% %%+e, 1%% %%a, "
	            "a few nan/inf; 2%% odd white space; best of 5\n");
	std::printf("fscanf loop (read only):             %8.1f ms\n", best[0] * 1e3);
	std::printf("Model (read, scale, strips, boxes):  %8.1f ms\n", best[1] * 1e3);
	std::printf("ratio: %.1f times faster (target: at least 5)\n", best[0] / best[1]);
	std::printf("vertices and indices bit-identical to fscanf's: %s\n", same ? "yes" : "NO");
	return same ? 0 : 1;
}
