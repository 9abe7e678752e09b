// Relaxed: a value that one thread writes and another reads without a lock,
// each access whole. The render thread and the window thread share option
// flags and object fields this way; no ordering with other memory is implied,
// so whatever must be seen together is guarded by a lock instead.
#ifndef WHORLEX_RELAXED_H
#define WHORLEX_RELAXED_H

#include <atomic>

template <typename T> class Relaxed {
public:
	constexpr Relaxed(T value = T()) : fValue(value) {}
	Relaxed(const Relaxed&) = delete;
	Relaxed& operator=(const Relaxed&) = delete;

	operator T() const { return fValue.load(std::memory_order_relaxed); }
	Relaxed& operator=(T value)
	{
		fValue.store(value, std::memory_order_relaxed);
		return *this;
	}
	// An atomic read-modify-write, so two writers never lose a step.
	Relaxed& operator+=(T step)
	{
		fValue.fetch_add(step, std::memory_order_relaxed);
		return *this;
	}

private:
	std::atomic<T> fValue;
};

#endif
