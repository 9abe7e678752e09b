// PresentGate: see PresentGate.h. Every change is announced to the waiting
// drawing threads after the mutex is let go.
#include "PresentGate.h"

namespace BPrivate {

PresentGate::PresentGate()
    : fOnScreen(false), fFrameDue(true), fWaiting(false), fScreenTurns(0), fPaced(false),
      fUsable(true)
{
}

void PresentGate::Opened(bool paced)
{
	std::lock_guard lock(fMutex);
	fPaced = paced;
	fFrameDue = true;
	fWaiting = true;
}

void PresentGate::Closed()
{
	{
		std::lock_guard lock(fMutex);
		fWaiting = false;
	}
	fChanged.notify_all();
}

bool PresentGate::Paced()
{
	std::lock_guard lock(fMutex);
	return fPaced;
}

bool PresentGate::OnScreen()
{
	std::lock_guard lock(fMutex);
	return fOnScreen;
}

bool PresentGate::MayPresent()
{
	std::lock_guard lock(fMutex);
	return MayPresentLocked();
}

// With fMutex held.
bool PresentGate::MayPresentLocked() const
{
	return fOnScreen && fFrameDue && fUsable;
}

PresentGate::Answer PresentGate::Ask(uint32* turns)
{
	std::lock_guard lock(fMutex);
	if (MayPresentLocked())
		return Answer::kPresent;
	if (!fWaiting)
		return Answer::kSkip;
	*turns = fScreenTurns;
	return Answer::kWait;
}

bool PresentGate::Wait(uint32 turns)
{
	std::unique_lock lock(fMutex);
	fChanged.wait(lock, [this] { return MayPresentLocked() || !fWaiting; });
	return fScreenTurns == turns && MayPresentLocked();
}

bool PresentGate::FrameSent()
{
	std::lock_guard lock(fMutex);
	if (!fPaced)
		return false;
	fFrameDue = false;
	return true;
}

void PresentGate::WindowOnScreen(bool onScreen)
{
	{
		std::lock_guard lock(fMutex);
		if (fOnScreen == onScreen)
			return;
		fOnScreen = onScreen;
		fScreenTurns++;
	}
	fChanged.notify_all();
}

void PresentGate::FrameDue()
{
	{
		std::lock_guard lock(fMutex);
		fFrameDue = true;
	}
	fChanged.notify_all();
}

// A surface made anew owes no frame callback: the next frame is due at once.
void PresentGate::SurfaceUsable(bool usable)
{
	if (!fUsable.exchange(usable) && usable)
		FrameDue();
}

} // namespace BPrivate
