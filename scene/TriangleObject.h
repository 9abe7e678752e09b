// TriangleObject: the scene object whose geometry is the mesh of a model file.
// The mesh is the Model every copy of an unchanged file shares (ModelCache);
// a copy keeps only its own place, orientation, spin, colour and solidity. In
// a view it draws through the geometry its view's context holds for the
// model, sent there once; outside a view, strip by strip. Picking draws only
// the strips whose box can reach the clicked pixel.
#ifndef WHORLEX_TRIANGLEOBJECT_H
#define WHORLEX_TRIANGLEOBJECT_H

#include "GLObject.h"
#include "Model.h"
#include "ModelGeometry.h"

#include <memory>

class TriangleObject : public GLObject
{
public:
	// Takes the model of the file at path, read now unless an unchanged copy
	// of it is in use. A file that cannot be read whole is reported with one
	// line on standard error, for every copy made from it.
	TriangleObject(ObjectView* parentView, const char* path);
	// In a view, the caller holds the view's GL lock: the last copy of a
	// model frees its geometry there.
	~TriangleObject() override;

	void DoDrawing(bool forID) override;

	// Shared, never changed.
	const std::shared_ptr<const Model> model;

private:
	void applyMaterial() const;
	void drawIdentification();

	// The model's geometry in the view's context; null outside a view.
	const std::shared_ptr<ModelGeometry> geometry;
};

#endif
