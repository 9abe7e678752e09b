// ProbeView: see ProbeView.h.
#include "ProbeView.h"

#include <Message.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>

namespace {

// Runs on the render thread to note the OpenGL and frame-rate state around each drawn frame, then
// adds the record to a list that the test's thread waits on and copies from. A mutex guards that
// list and the clock readings, while two semaphores carry the other signals: one blocks a held
// frame, the other counts sync messages handled. The counter is checked either by looking for
// yellow pixels or by decoding its line segments into digits. The bounded waits share the limit
// below, ten seconds in microseconds.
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
	// Zeroed, because a bare frame fills in just two fields and the rest must still read as 0,
	// false or empty.
	Frame frame{};
	if (fMode == Mode::kBare) {
		frame.noPause = noPause;
		frame.stamp = stamp;
	} else {
		LockGL();
		recordBefore(frame, noPause);
		if (readCounter)
			frame.counterText =
			    counterText(captureFeedback([&] { ObjectView::DrawFrame(noPause); }));
		else
			ObjectView::DrawFrame(noPause);
		recordAfter(frame);
		UnlockGL();
	}
	// Set before the frame is published, so a test woken by the new frame finds a stamp at least
	// as recent.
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
	// The ring is read from its oldest sample and wraps at 10: with 10 samples and the oldest at
	// 3, it reads 3 to 9, then 0 to 2.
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
	// Rows must be packed tightly to fit the buffer. A width of 147 pixels takes 441 bytes, which
	// the default alignment of 4 would pad to 444.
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

// The counter's glyphs are one unit apart from a tenth of the view in from its
// lower-left corner, a unit being a twentieth of its width and height; its
// digits stand at 0, 1, ..., the point half a unit before the last digit, and
// F, P, S further on. Each digit is read back from the segments drawn around
// its place.
std::string ProbeView::counterText(const std::vector<FeedbackPrimitive>& sent)
{
	GLint viewport[4];
	glGetIntegerv(GL_VIEWPORT, viewport);
	// In a viewport 297 pixels wide a unit is 14.85 pixels, so x = 14.85 gives 0 and x = 29.7
	// gives 1.
	auto u = [&](const FeedbackVertex& v) {
		return (v.x - viewport[0]) / (0.05f * viewport[2]) - 1;
	};
	auto w = [&](const FeedbackVertex& v) {
		return (v.y - viewport[1]) / (0.05f * viewport[3]) - 1;
	};
	auto near = [](float a, float b) { return std::fabs(a - b) < 0.05f; };
	auto point = std::find_if(sent.begin(), sent.end(), [](const FeedbackPrimitive& p) {
		return p.kind == FeedbackPrimitive::point;
	});
	if (point == sent.end())
		return "";
	// For "100.0" the point is at 2.5, so the last digit is at place 3 and four places are
	// collected.
	const int last = int(std::lround(u(point->vertices[0]) + 0.5f));
	std::vector<std::string> lit(last + 1);
	for (const FeedbackPrimitive& line : sent) {
		if (line.kind != FeedbackPrimitive::line)
			continue;
		const float u1 = u(line.vertices[0]), u2 = u(line.vertices[1]);
		const float w1 = w(line.vertices[0]), w2 = w(line.vertices[1]);
		float centre;
		char segment;
		if (near(w1, w2)) {
			centre = (u1 + u2) / 2;
			segment = near(w1, 0.5f) ? 'a' : near(w1, 0) ? 'g' : 'd';
		} else {
			// Vertical segments stand a quarter unit either side of their digit's centre. For the
			// digit at 2, 2.25 less 0.25 is whole, so it is a right one; 1.75 gives 1.5, so it is
			// a left one.
			const bool right = near(u1 - 0.25f, std::round(u1 - 0.25f));
			centre = right ? u1 - 0.25f : u1 + 0.25f;
			const bool upper = w1 + w2 > 0;
			segment = right ? (upper ? 'b' : 'c') : (upper ? 'f' : 'e');
		}
		const long place = std::lround(centre);
		// Drops the lines of the letters beyond the last digit, and keeps the index within lit.
		if (near(centre, float(place)) && place >= 0 && place <= last)
			lit[place] += segment;
	}
	// The segments of 0 to 9, in the order they are drawn.
	static const char* const digits[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
	                                       "acdfg",  "acdefg", "abc",   "abcdefg", "abcfg"};
	std::string text;
	for (int place = 0; place <= last; place++) {
		if (place == last)
			text += '.';
		// The match depends on drawing order: "bc" is 1, but "cb" or an empty place gives '?'.
		const auto digit = std::find(std::begin(digits), std::end(digits), lit[place]);
		text += digit == std::end(digits) ? '?' : char('0' + (digit - std::begin(digits)));
	}
	return text;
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
	// Cleared before the release, or the freed thread could reach its next frame and be held
	// again. Wait for frameHeld before calling this: the semaphore counts a release that no frame
	// is waiting for, and a later hold would pass straight through.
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
	// Returns a copy, since a later push_back may move the stored frames; an index not yet
	// recorded throws std::out_of_range.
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
	// Set last, so that a FrameTime call that first sees the script also sees its start and step.
	fScripted = true;
}

bigtime_t ProbeView::FrameTime()
{
	// fetch_add returns the value before the addition: a start of 1000000 and a step of 10000
	// answer 1000000, then 1010000.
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
