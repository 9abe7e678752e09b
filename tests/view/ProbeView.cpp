// ProbeView: see ProbeView.h.
#include "ProbeView.h"

#include <Message.h>

#include <chrono>

namespace {

constexpr bigtime_t kGiveUpAfter = 10000000;

} // namespace

ProbeView::ProbeView(BRect frame, Mode mode)
    : ObjectView(frame, "probe view", B_FOLLOW_ALL, BGL_RGB | BGL_DEPTH | BGL_DOUBLE), fMode(mode),
      fGate(create_sem(0, "probe gate")), fSynced(create_sem(0, "probe sync"))
{
}

ProbeView::~ProbeView()
{
	delete_sem(fGate);
	delete_sem(fSynced);
}

void ProbeView::DrawFrame(bool noPause)
{
	waitIfHeld();
	Frame frame{};
	if (fMode == Mode::kBare) {
		frame.noPause = noPause;
		frame.stamp = stamp;
	} else {
		LockGL();
		recordBefore(frame, noPause);
		ObjectView::DrawFrame(noPause);
		recordAfter(frame);
		UnlockGL();
	}
	drawnStamp = frame.stamp;
	const std::lock_guard<std::mutex> hold(fFramesLock);
	fFrames.push_back(frame);
	fFrameAdded.notify_all();
}

void ProbeView::recordBefore(Frame& frame, bool noPause)
{
	frame.noPause = noPause;
	frame.stamp = stamp;
	frame.gouraudApplied = gouraudApplied;
	frame.perspectiveApplied = perspectiveApplied;
	glGetIntegerv(GL_SHADE_MODEL, &frame.shadeModelBefore);
	glGetFloatv(GL_PROJECTION_MATRIX, frame.projectionBefore);
	frame.fogBefore = glIsEnabled(GL_FOG);
	glGetFloatv(GL_FOG_START, &frame.fogStartBefore);
	glGetFloatv(GL_COLOR_CLEAR_VALUE, frame.clearColourBefore);
}

void ProbeView::recordAfter(Frame& frame)
{
	glGetFloatv(GL_FOG_START, &frame.fogStartAfter);
	frame.blendAfter = glIsEnabled(GL_BLEND);
	glGetBooleanv(GL_DEPTH_WRITEMASK, &frame.depthWritesAfter);
	frame.sampleCount = fpsSampleCount;
	frame.oldestSample = fpsOldestSample;
	float sum = 0;
	for (int32 i = 0; i < fpsSampleCount; i++)
		sum += fpsSamples[(fpsOldestSample + i) % 10];
	frame.average = fpsSampleCount > 0 ? sum / fpsSampleCount : 0;
	frame.counterDrawn = watchCounter && counterShown();
}

// The view is not in direct mode, so the swap presents nothing and the back
// buffer still holds the frame. The counter sits in the lower-left quarter.
bool ProbeView::counterShown()
{
	const BRect bounds = Bounds();
	const int width = int(bounds.Width()) / 2;
	const int height = int(bounds.Height()) / 4;
	std::vector<unsigned char> pixels(3 * width * height);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadBuffer(GL_BACK);
	glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
	int yellow = 0;
	for (size_t i = 0; i < pixels.size(); i += 3) {
		if (pixels[i] > 200 && pixels[i + 1] > 200 && pixels[i + 2] < 100)
			yellow++;
	}
	return yellow > 10;
}

void ProbeView::waitIfHeld()
{
	if (!fHolding)
		return;
	frameHeld = true;
	acquire_sem(fGate);
	frameHeld = false;
}

void ProbeView::holdFrames()
{
	fHolding = true;
}

void ProbeView::releaseFrames()
{
	fHolding = false;
	release_sem(fGate);
}

void ProbeView::FrameResized(float newWidth, float newHeight)
{
	resizes += 1;
	ObjectView::FrameResized(newWidth, newHeight);
}

void ProbeView::MessageReceived(BMessage* message)
{
	if (message->what == kSync) {
		release_sem(fSynced);
		return;
	}
	ObjectView::MessageReceived(message);
}

int ProbeView::frameCount()
{
	const std::lock_guard<std::mutex> hold(fFramesLock);
	return int(fFrames.size());
}

ProbeView::Frame ProbeView::frame(int index)
{
	const std::lock_guard<std::mutex> hold(fFramesLock);
	return fFrames.at(index);
}

bool ProbeView::waitForFrames(int count)
{
	std::unique_lock<std::mutex> hold(fFramesLock);
	return fFrameAdded.wait_for(hold, std::chrono::microseconds(kGiveUpAfter),
	                            [&] { return int(fFrames.size()) >= count; });
}

bool ProbeView::waitForSync()
{
	return acquire_sem_etc(fSynced, 1, B_RELATIVE_TIMEOUT, kGiveUpAfter) == B_OK;
}

void ProbeView::scriptClock(bigtime_t start, bigtime_t step)
{
	fClock = start;
	fClockStep = step;
	fScripted = true;
}

bigtime_t ProbeView::FrameTime()
{
	const bigtime_t now = fScripted ? fClock.fetch_add(fClockStep) : ObjectView::FrameTime();
	std::lock_guard lock(fFramesLock);
	fClockReadings.push_back(now);
	return now;
}

std::vector<bigtime_t> ProbeView::clockReadings()
{
	std::lock_guard lock(fFramesLock);
	return fClockReadings;
}
