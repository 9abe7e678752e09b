// OffscreenGLPeer: a GL view's drawing with no display at all, on Qt's
// offscreen platform, whose own OpenGL needs an X server. The view has one
// EGL context of its own on Mesa's surfaceless platform and draws into a
// framebuffer object of its size; a swap copies the frame into a second
// one, the frame "on screen" that SaveFrame reads, and waits until it is
// drawn, as a swap on a display does. Nobody sees the frames, so nothing
// waits for an exposure or a compositor, and a re-show does nothing.
//
// Its GL lock and info mutex keep GLPeer's rules (docs/threads.md). It
// never calls the GUI thread: EGL needs no window.
#ifndef _KIT_OFFSCREEN_GL_PEER_H
#define _KIT_OFFSCREEN_GL_PEER_H

#include "GLViewPeer.h"

#include <Locker.h>

#include <EGL/egl.h>
#include <GL/gl.h>

#include <atomic>
#include <mutex>

namespace BPrivate {

class OffscreenGLPeer : public GLViewPeer
{
public:
	OffscreenGLPeer(BGLView* view, uint32 options);
	~OffscreenGLPeer() override;

	// The context is made at the first attach and stays with the view.
	void Attach(WindowPeer* window) override;
	void Detach() override;
	void SetFrame(BRect frame) override;

	void Lock() override;
	void Unlock() override;
	void SwapBuffers() override;
	void SetDirectMode(bool enabled) override;
	void ShowLastFrame() override;
	void SetSwapLog(std::vector<bigtime_t>* log) override;
	void GetRendererInfo(std::string* vendor, std::string* renderer, std::string* version,
	                     int32* swapInterval) override;
	// Frames wait for no display: the interval is 0 whatever is asked.
	void SetSwapInterval(int32 interval) override;
	void GetSwapInfo(int32* interval, bool* compositorPaced) override;
	// No screen: the buffers have the view's own pixels.
	BRect DeviceBounds() const override;
	float DeviceScale() const override;

private:
	bool ReadShownFrame(QImage* image) override;
	bool MakeContext();
	void MakeCurrent();
	void SizeBuffers();
	void DeleteBuffers();
	void NoteRendererInfo();

	const uint32 fOptions;

	// The GL lock. Guards fDepth, fCurrent, the buffers and their size,
	// fHasFrame and fSwapLog.
	BLocker fLock;
	int32 fDepth;
	bool fCurrent;
	EGLDisplay fDisplay;
	EGLContext fContext; // made at the first attach
	bool fAttached;
	GLuint fDrawFramebuffer;
	GLuint fShownFramebuffer;
	GLuint fRenderbuffers[3]; // the drawn colour and depth, the shown colour
	int32 fBufferWidth;
	int32 fBufferHeight;
	bool fSized; // the buffers had a size once
	bool fHasFrame;
	std::vector<bigtime_t>* fSwapLog;

	// As GLPeer's: taken after any other lock and around nothing else.
	std::mutex fInfoMutex;
	std::string fVendor;
	std::string fRenderer;
	std::string fVersion;

	std::atomic<bool> fDirect;
	std::atomic<int32> fWidth; // the view's frame in pixels
	std::atomic<int32> fHeight;
};

} // namespace BPrivate

#endif
