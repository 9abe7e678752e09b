// GeometryCache: the models' geometry in one OpenGL context (a GL view has
// one for its life): each model gets one ModelGeometry there, shared by all
// of its copies in that view and freed with the last of them. A view with a
// new context has a new cache, so every model is sent to it anew.
#ifndef WHORLEX_GEOMETRYCACHE_H
#define WHORLEX_GEOMETRYCACHE_H

#include "ModelGeometry.h"

#include <map>
#include <memory>
#include <mutex>

class Model;

class GeometryCache
{
public:
	GeometryCache() = default;
	GeometryCache(const GeometryCache&) = delete;
	GeometryCache& operator=(const GeometryCache&) = delete;

	// The model's geometry in this context, made (not yet sent) when no copy
	// holds it. Any thread; it makes no OpenGL call.
	std::shared_ptr<ModelGeometry> For(const std::shared_ptr<const Model>& model);

private:
	// Innermost: held for the table's lookups only (docs/threads.md). A live
	// entry holds its model, so no other model can take its address.
	std::mutex fLock;
	std::map<const Model*, std::weak_ptr<ModelGeometry>> fEntries;
};

#endif
