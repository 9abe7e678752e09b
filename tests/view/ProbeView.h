// ProbeView: an ObjectView that lets a test watch its render thread. Every
// frame is recorded with the OpenGL state around it, on the render thread
// and under the GL lock; the frame clock can be scripted; a frame can be held
// at its start. It changes nothing of what the view itself does, except that
// in the bare mode it skips the drawing to keep a stress run fast.
#ifndef WHORLEX_TESTS_PROBEVIEW_H
#define WHORLEX_TESTS_PROBEVIEW_H

#include "ObjectView.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "GlFeedback.h"

class ProbeView : public ObjectView
{
public:
	// What one frame saw. "Before" is the state the render pass left for the
	// frame; "after" is what the frame left behind.
	struct Frame
	{
		bool noPause;
		int stamp; // the test's stamp when the frame began
		bool gouraudApplied;
		bool perspectiveApplied;
		GLint shadeModelBefore;
		GLfloat projectionBefore[16];
		GLboolean fogBefore;
		GLfloat fogStartBefore;
		GLfloat clearColourBefore[4];
		GLfloat fogStartAfter;
		GLboolean blendAfter;
		GLboolean depthWritesAfter;
		int32 sampleCount;
		int32 oldestSample;
		float average;     // of the ring's valid samples, 0 when it is empty
		bool counterDrawn; // yellow in the lower-left corner (watchCounter only)
		// The counter's text as drawn, "" when it is not (readCounter only).
		std::string counterText;
	};

	// Bare frames only record the stamp and skip the drawing.
	enum class Mode { kDrawing, kBare };

	// A code the view does not know: its arrival tells the test that the
	// window thread has handled everything posted before it.
	static constexpr uint32 kSync = 0x73796E63; // "sync"

	ProbeView(BRect frame, Mode mode = Mode::kDrawing);
	~ProbeView() override;

	void DrawFrame(bool noPause) override;
	void FrameResized(float newWidth, float newHeight) override;
	void MessageReceived(BMessage* message) override;

	int frameCount();
	Frame frame(int index);
	// Waits, bounded, until count frames have been drawn in all.
	bool waitForFrames(int count);
	// Waits, bounded, for the window thread to handle a kSync message.
	bool waitForSync();

	Relaxed<int> stamp{0};
	Relaxed<int> drawnStamp{0}; // the stamp of the latest frame
	// From now on, every FrameTime answers clockStart + n * clockStep.
	void scriptClock(bigtime_t start, bigtime_t step);
	// What the frame clock answered the frame-rate counter, frame by frame.
	std::vector<bigtime_t> clockReadings();
	// Read the lower-left corner after each frame, to see the counter.
	std::atomic<bool> watchCounter{false};
	// Catch each frame in feedback mode, to read the counter's text: nothing
	// is rasterised then, so it cannot go with watchCounter.
	std::atomic<bool> readCounter{false};
	// While held, the next frame waits at its start for releaseFrame.
	void holdFrames();
	void releaseFrames();
	Relaxed<bool> frameHeld{false}; // a frame is waiting right now
	Relaxed<int> resizes{0};

protected:
	bigtime_t FrameTime() override;

private:
	void recordBefore(Frame& frame, bool noPause);
	void recordAfter(Frame& frame);
	bool counterShown();
	static std::string counterText(const std::vector<FeedbackPrimitive>& sent);
	void waitIfHeld();

	const Mode fMode;
	// Guards fFrames; fFrameAdded tells of each new frame.
	std::mutex fFramesLock;
	std::condition_variable fFrameAdded;
	std::vector<Frame> fFrames;
	std::vector<bigtime_t> fClockReadings; // guarded by fFramesLock too

	std::atomic<bool> fScripted{false};
	std::atomic<bigtime_t> fClock{0};
	std::atomic<bigtime_t> fClockStep{0};

	sem_id fGate;   // a held frame waits here
	sem_id fSynced; // released by each kSync
	std::atomic<bool> fHolding{false};
};

#endif
