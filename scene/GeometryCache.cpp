// GeometryCache: see GeometryCache.h.
#include "GeometryCache.h"

// The table holds one entry for each model read while the view lived; those
// whose copies are all gone leave it here.
std::shared_ptr<ModelGeometry> GeometryCache::For(const std::shared_ptr<const Model>& model)
{
	std::lock_guard<std::mutex> hold(fLock);
	std::erase_if(fEntries, [](const auto& entry) { return entry.second.expired(); });
	std::weak_ptr<ModelGeometry>& entry = fEntries[model.get()];
	std::shared_ptr<ModelGeometry> geometry = entry.lock();
	if (geometry == nullptr) {
		geometry = std::make_shared<ModelGeometry>(model);
		entry = geometry;
	}
	return geometry;
}
