// PulseTimer: see PulseTimer.h. Ticks are spaced from the previous deadline,
// so a slow window does not make the pulse drift.
#include "PulseTimer.h"

#include <chrono>

namespace BPrivate {

PulseTimer::PulseTimer(std::function<void()> tick)
    : fTick(std::move(tick)), fRate(0), fQuitting(false), fThread(&PulseTimer::Loop, this)
{
}

PulseTimer::~PulseTimer()
{
	{
		std::lock_guard lock(fMutex);
		fQuitting = true;
	}
	fChanged.notify_one();
	fThread.join();
}

void PulseTimer::SetRate(bigtime_t rate)
{
	{
		std::lock_guard lock(fMutex);
		fRate = rate > 0 ? rate : 0;
	}
	fChanged.notify_one();
}

void PulseTimer::Loop()
{
	using Clock = std::chrono::steady_clock;
	std::unique_lock lock(fMutex);
	Clock::time_point deadline = Clock::now();
	while (!fQuitting) {
		if (fRate == 0) {
			fChanged.wait(lock);
			deadline = Clock::now();
			continue;
		}
		bigtime_t rate = fRate;
		deadline += std::chrono::microseconds(rate);
		if (fChanged.wait_until(lock, deadline, [&] { return fQuitting || fRate != rate; }))
			continue;
		lock.unlock();
		fTick();
		lock.lock();
		if (Clock::now() > deadline + std::chrono::microseconds(rate))
			deadline = Clock::now();
	}
}

} // namespace BPrivate
