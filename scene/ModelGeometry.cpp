// ModelGeometry: see ModelGeometry.h.
#include "ModelGeometry.h"

#include "Model.h"

ModelGeometry::ModelGeometry(std::shared_ptr<const Model> model) : fModel(std::move(model))
{
}

ModelGeometry::~ModelGeometry()
{
	if (fList != 0)
		glDeleteLists(fList, 1);
}

void ModelGeometry::Draw()
{
	if (!fCompiled)
		Compile();
	if (fList != 0) {
		glCallList(fList);
		return;
	}
	for (int s = 0; s < fModel->strips.count(); s++)
		fModel->drawStrip(s, true);
}

// A bad index in the model is reported here, once, as the strips are sent.
void ModelGeometry::Compile()
{
	fCompiled = true;
	fList = glGenLists(1);
	if (fList == 0)
		return;
	glNewList(fList, GL_COMPILE);
	for (int s = 0; s < fModel->strips.count(); s++)
		fModel->drawStrip(s, true);
	glEndList();
}
