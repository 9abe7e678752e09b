// ModelCache: hands every scene object made from a model file the one Model
// read from it, as long as the file is the same: same device and inode, same
// size, same modification time. A file replaced or rewritten since is read
// again, and copies made from then on share the new reading. A model is freed
// with the last object that holds it; the cache never keeps one alive. A file
// that could not be read whole is read again for every copy, so each copy
// reports it, as it would alone.
#ifndef WHORLEX_MODELCACHE_H
#define WHORLEX_MODELCACHE_H

#include "Model.h"

#include <sys/types.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

class ModelCache
{
public:
	// The model of the file at path, shared when the file is unchanged, read
	// now otherwise. Any thread; a read happens with no lock of the cache held.
	static std::shared_ptr<const Model> Load(const char* path);

private:
	// What stat says of a file, all that tells one file from another here.
	struct FileIdentity
	{
		dev_t device;
		ino_t inode;
		off_t size;
		long long modifiedSeconds;
		long modifiedNanoseconds;
		bool operator==(const FileIdentity&) const = default;
	};
	struct Entry
	{
		FileIdentity identity;
		std::weak_ptr<const Model> model;
	};

	static bool Identify(const char* path, FileIdentity* identity);

	// Innermost: held only to look an entry up or store one, never while a
	// file is read (docs/threads.md).
	static std::mutex sLock;
	static std::map<std::string, Entry> sEntries;
};

#endif
