// ModelCache: see ModelCache.h.
#include "ModelCache.h"

#include <sys/stat.h>

std::mutex ModelCache::sLock;
std::map<std::string, ModelCache::Entry> ModelCache::sEntries;

bool ModelCache::Identify(const char* path, FileIdentity* identity)
{
	struct stat status;
	if (::stat(path, &status) != 0)
		return false;
	*identity = FileIdentity{status.st_dev, status.st_ino, status.st_size,
	                         static_cast<long long>(status.st_mtim.tv_sec), status.st_mtim.tv_nsec};
	return true;
}

// The identity is taken before the read: a file rewritten while it is read
// no longer matches it, so the next copy reads the file again.
std::shared_ptr<const Model> ModelCache::Load(const char* path)
{
	FileIdentity identity{};
	const bool identified = Identify(path, &identity);
	if (identified) {
		std::lock_guard<std::mutex> hold(sLock);
		auto found = sEntries.find(path);
		if (found != sEntries.end() && found->second.identity == identity) {
			if (std::shared_ptr<const Model> shared = found->second.model.lock())
				return shared;
		}
	}
	auto model = std::make_shared<const Model>(path);
	if (identified && model->readFailure.empty()) {
		std::lock_guard<std::mutex> hold(sLock);
		sEntries[path] = Entry{identity, model};
	}
	return model;
}
