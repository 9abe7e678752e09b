// Recorder: a list that hook code on a window's thread appends to and the test
// thread reads, under a mutex of its own.
#ifndef WHORLEX_RECORDER_H
#define WHORLEX_RECORDER_H

#include <mutex>
#include <vector>

template <typename T> class Recorder
{
public:
	void Add(const T& value)
	{
		std::lock_guard lock(fMutex);
		fValues.push_back(value);
	}

	std::vector<T> Values() const
	{
		std::lock_guard lock(fMutex);
		return fValues;
	}

	size_t Count() const
	{
		std::lock_guard lock(fMutex);
		return fValues.size();
	}

	void Clear()
	{
		std::lock_guard lock(fMutex);
		fValues.clear();
	}

private:
	mutable std::mutex fMutex; // guards fValues; innermost
	std::vector<T> fValues;
};

#endif
