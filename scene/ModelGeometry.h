// ModelGeometry: one model's geometry in one OpenGL context, sent to that
// context once, as a display list, by its first drawing; every later drawing,
// of any copy of the model in that context, is one call. The list is freed
// with the last copy that holds this (GeometryCache hands them out). It must
// never be drawn in another context than the one it was first drawn in.
#ifndef WHORLEX_MODELGEOMETRY_H
#define WHORLEX_MODELGEOMETRY_H

#include <GL/gl.h>

#include <memory>

class Model;

class ModelGeometry
{
public:
	explicit ModelGeometry(std::shared_ptr<const Model> model);
	// Frees the list; the caller holds the GL lock of its context.
	~ModelGeometry();
	ModelGeometry(const ModelGeometry&) = delete;
	ModelGeometry& operator=(const ModelGeometry&) = delete;

	// Draws every strip with its normals under the current matrix and
	// material. The caller holds the GL lock.
	void Draw();

	// The display list, 0 before the first drawing (or when the context had
	// no list to give, and the strips are sent vertex by vertex).
	GLuint List() const { return fList; }

private:
	void Compile();

	const std::shared_ptr<const Model> fModel;
	GLuint fList = 0;
	bool fCompiled = false;
};

#endif
