// ModelGeometry: one model's geometry in one OpenGL context, sent to that
// context once, as display lists, by its first drawing; every later drawing,
// of any copy of the model in that context, calls them: one call for a model
// of up to listVertices vertices, one more for each further such run. The
// lists are freed with the last copy that holds this (GeometryCache hands
// them out). It must never be drawn in another context than the one it was
// first drawn in.
#ifndef WHORLEX_MODELGEOMETRY_H
#define WHORLEX_MODELGEOMETRY_H

#include <GL/gl.h>

#include <atomic>
#include <memory>
#include <vector>

class Model;

class ModelGeometry
{
public:
	// The strips' vertices one list holds, at most, but for a single longer
	// strip: a drawing can be given up between two lists.
	static constexpr int listVertices = 1 << 16;

	explicit ModelGeometry(std::shared_ptr<const Model> model);
	// Frees the lists; the caller holds the GL lock of their context.
	~ModelGeometry();
	ModelGeometry(const ModelGeometry&) = delete;
	ModelGeometry& operator=(const ModelGeometry&) = delete;

	// Draws every strip with its normals under the current matrix and
	// material; false when it stopped early because stop (if given) was
	// set. The caller holds the GL lock.
	bool Draw(const std::atomic<bool>* stop = nullptr);

	// The display lists made so far, in drawing order: none before the first
	// drawing (nor when the context had none to give, and the strips are
	// sent vertex by vertex).
	const std::vector<GLuint>& Lists() const { return fLists; }

private:
	void drawStrips(int run) const;

	const std::shared_ptr<const Model> fModel;
	// Where each run of strips starts, then the end of the last.
	const std::vector<int> fRunStarts;
	std::vector<GLuint> fLists;
	// The lists' names are asked for at the first drawing; 0 when the
	// context had none.
	bool fNamed = false;
	GLuint fFirstList = 0;
};

#endif
