// ModelGeometry: see ModelGeometry.h.
#include "ModelGeometry.h"

#include "Model.h"

namespace {

// Where each list's run of strips starts, and the end: the strips split into
// runs of at most listVertices vertices (a longer strip alone in its run).
std::vector<int> runStarts(const Model& model)
{
	std::vector<int> starts{0};
	int vertices = 0;
	for (int s = 0; s < model.strips.count(); s++) {
		const int count = model.strips[s].count;
		if (vertices > 0 && vertices + count > ModelGeometry::listVertices) {
			starts.push_back(s);
			vertices = 0;
		}
		vertices += count;
	}
	starts.push_back(model.strips.count());
	return starts;
}

} // namespace

ModelGeometry::ModelGeometry(std::shared_ptr<const Model> model)
    : fModel(std::move(model)), fRunStarts(runStarts(*fModel))
{
}

ModelGeometry::~ModelGeometry()
{
	if (fFirstList != 0)
		glDeleteLists(fFirstList, GLsizei(fRunStarts.size() - 1));
}

// Each run goes to the context the first time it is drawn, so a drawing
// given up early leaves the rest for the next one. A bad index in the model
// is reported as its run is sent, once.
bool ModelGeometry::Draw(const std::atomic<bool>* stop)
{
	const int runs = int(fRunStarts.size()) - 1;
	if (!fNamed) {
		fNamed = true;
		fFirstList = glGenLists(GLsizei(runs));
	}
	for (int run = 0; run < runs; run++) {
		if (stop != nullptr && *stop)
			return false;
		if (fFirstList == 0) {
			drawStrips(run);
			continue;
		}
		const GLuint list = fFirstList + GLuint(run);
		if (size_t(run) == fLists.size()) {
			glNewList(list, GL_COMPILE);
			drawStrips(run);
			glEndList();
			fLists.push_back(list);
		}
		glCallList(list);
	}
	return true;
}

void ModelGeometry::drawStrips(int run) const
{
	for (int s = fRunStarts[size_t(run)]; s < fRunStarts[size_t(run) + 1]; s++)
		fModel->drawStrip(s, true);
}
