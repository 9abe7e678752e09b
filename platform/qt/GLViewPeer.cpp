// GLViewPeer: see GLViewPeer.h.
#include "GLViewPeer.h"

#include "GLPeer.h"
#include "OffscreenGLPeer.h"
#include "PictureFile.h"

#include <QGuiApplication>
#include <QImage>

#include <GL/gl.h>

#include <OS.h>

#include <cstdlib>

namespace BPrivate {

namespace {

// WHORLEX_KIT_HOLD_FRAMES, read once; 0 without it.
int32 FramesBeforeHold()
{
	static const int32 frames = [] {
		const char* value = std::getenv("WHORLEX_KIT_HOLD_FRAMES");
		return value != nullptr ? int32(std::atoi(value)) : 0;
	}();
	return frames;
}

} // namespace

GLViewPeer* GLViewPeer::Make(BGLView* view, uint32 options)
{
	if (QGuiApplication::platformName() == QLatin1String("offscreen"))
		return new OffscreenGLPeer(view, options);
	return new GLPeer(view, options);
}

void GLViewPeer::ReadRendererInfo(std::string* vendor, std::string* renderer, std::string* version)
{
	auto text = [](GLenum name) {
		const GLubyte* string = glGetString(name);
		return string != nullptr ? std::string(reinterpret_cast<const char*>(string)) : "";
	};
	*vendor = text(GL_VENDOR);
	*renderer = text(GL_RENDERER);
	*version = text(GL_VERSION);
}

void GLViewPeer::SwapCalled()
{
	const int32 frames = FramesBeforeHold();
	if (frames > 0 && ++fSwapCalls == frames) {
		fHolder = find_thread(nullptr);
		fHeld = true;
	}
}

// Only the thread that swapped: any other locks the view meanwhile, as
// SaveFrame does. It waits holding nothing.
void GLViewPeer::HoldIfAsked()
{
	if (!fHeld || fHolder != find_thread(nullptr))
		return;
	fHeld = false;
	snooze(kHoldTime);
}

// With the hold asked, the picture is of the held frame, however slowly
// the frames come before it.
void GLViewPeer::AwaitHold()
{
	const int32 frames = FramesBeforeHold();
	for (bigtime_t waited = 0; frames > 0 && fSwapCalls < frames && waited < kHoldTime;
	     waited += kHoldPoll)
		snooze(kHoldPoll);
}

status_t GLViewPeer::SaveFrame(const char* path, std::string* reason)
{
	AwaitHold();
	QImage frame;
	if (!ReadShownFrame(&frame)) {
		if (reason != nullptr)
			*reason = "the view has shown no frame yet";
		return B_ERROR;
	}
	return PictureFile::Write(path, frame, reason);
}

} // namespace BPrivate
