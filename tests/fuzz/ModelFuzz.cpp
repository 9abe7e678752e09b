// model-fuzz: the whole model reader on a file of arbitrary bytes: reading,
// scaling and building the strips, then a walk over the strips as drawing
// walks them. Whatever the file held, every strip is a whole number of quads
// that fits the strip builder's buffer, the strips hold one quad for each
// whole pair of triangles read, and every position is a finite number within
// the cube from -1 to 1; ASan and UBSan watch the rest.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sanitizer/common_interface_defs.h>
#include <sys/mman.h>
#include <unistd.h>

#include "TriangleObject.h"

namespace {

// Said through the sanitizers' report, which the fuzzer keeps when it closes
// the reader's own standard error.
[[noreturn]] void broken(const char* what, int index)
{
	char line[160];
	std::snprintf(line, sizeof line, "model-fuzz: %s (at %d)", what, index);
	__sanitizer_report_error_summary(line);
	std::abort();
}

// The input as a file: one in memory, rewritten for every input, read by
// the loader under a name of its own as a model file on disk would be.
const std::string& modelFile(const uint8_t* data, size_t size)
{
	static const int fd = memfd_create("model", 0);
	static const std::string path = "/proc/self/fd/" + std::to_string(fd);
	if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size)) {
		std::perror("model-fuzz: cannot write the model file");
		std::abort();
	}
	return path;
}

void checkPoints(TriangleObject& object)
{
	for (int i = 0; i < object.model->points.count(); i++) {
		const MeshPoint& p = object.model->points[i];
		for (float c : {p.x, p.y, p.z}) {
			if (!std::isfinite(c) || std::fabs(c) > 1)
				broken("a position outside the cube", i);
		}
	}
}

// Visits every index as drawing does, through the checked access.
float checkStrips(TriangleObject& object)
{
	float sum = 0;
	int quads = 0;
	for (int s = 0; s < object.model->strips.count(); s++) {
		const QuadStrip& strip = object.model->strips[s];
		if (strip.count < 4 || strip.count % 2 != 0 || strip.count > Model::stripBufferSize ||
		    strip.indices == nullptr)
			broken("a strip that is no whole number of quads in the buffer", s);
		quads += strip.count / 2 - 1;
		for (int i = 0; i < strip.count; i++)
			sum += object.model->points[strip.indices[i]].nz;
	}
	if (quads != object.model->triangles.count() / 2)
		broken("strips that lose or invent quads", quads);
	return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	TriangleObject object(nullptr, modelFile(data, size).c_str());
	checkPoints(object);
	volatile float drawn = checkStrips(object);
	(void)drawn;
	return 0;
}
