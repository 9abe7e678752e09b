// PulseTimer: the kit-private clock behind a window's pulse: a thread of the
// window's own that calls a tick (which posts B_PULSE) at the rate set. It
// never takes the window's lock and never touches the GUI thread.
#ifndef _KIT_PULSE_TIMER_H
#define _KIT_PULSE_TIMER_H

#include <SupportDefs.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace BPrivate {

class PulseTimer
{
public:
	explicit PulseTimer(std::function<void()> tick);
	~PulseTimer(); // stops the thread and waits for it

	// Microseconds between ticks; 0 pauses.
	void SetRate(bigtime_t rate);

private:
	void Loop();

	const std::function<void()> fTick;
	// Guards fRate and fQuitting; never held while the tick runs. Innermost.
	std::mutex fMutex;
	std::condition_variable fChanged;
	bigtime_t fRate;
	bool fQuitting;
	std::thread fThread; // the pulse thread: waits on fChanged, ticks
};

} // namespace BPrivate

#endif
