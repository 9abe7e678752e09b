// TestWindow: see TestWindow.h.
#include "TestWindow.h"

#include "Eventually.h"

#include <Message.h>

#include "GLObject.h"

#include <dirent.h>

#include <cstdlib>
#include <fstream>

// Shows a view in a real window and lets a test drive it from its own thread. Messages go through
// the window's queue, frame requests through a flag and a semaphore, and /proc supplies the render
// thread's figures.
TestWindow::TestWindow(float width, float height, const Prepare& prepare, ProbeView::Mode mode)
{
	window = new BWindow(BRect(40, 40, 40 + width, 40 + height), "view test", B_TITLED_WINDOW, 0);
	view = new ProbeView(window->Bounds(), mode);
	if (prepare)
		prepare(*view);
	window->Lock();
	window->AddChild(view);
	window->Unlock();
	window->Show();
}

TestWindow::~TestWindow()
{
	// Quit needs the lock held and destroys the window, so no Unlock follows.
	window->Lock();
	window->Quit();
}

bool TestWindow::deliver(const BMessage& message)
{
	BMessage copy(message);
	window->PostMessage(&copy, view);
	return sync();
}

bool TestWindow::sync()
{
	// The marker queues behind earlier messages, so its arrival proves they were handled.
	BMessage marker(ProbeView::kSync);
	window->PostMessage(&marker, view);
	return view->waitForSync();
}

bool TestWindow::waitUntilIdle()
{
	return Eventually([this] {
		int32 count = 0;
		get_sem_count(view->redrawSem, &count);
		// Blocked threads make the count negative: one sleeper gives -1.
		return count < 0;
	});
}

void TestWindow::requestFrame()
{
	// Set before the wake-up, or the woken pass could miss it and sleep again.
	view->redrawPending = true;
	setEvent(view->redrawSem);
}

void TestWindow::resize(float width, float height)
{
	window->Lock();
	window->ResizeTo(width, height);
	window->Unlock();
}

GLObject* objectAt(ProbeView& view, int32 index)
{
	return static_cast<GLObject*>(view.objectList.ItemAt(index));
}

void stopSpinning(ProbeView& view)
{
	// Render passes step the spins under this lock.
	view.objectListLock.Lock();
	for (int32 i = 0; i < view.objectList.CountItems(); i++) {
		objectAt(view, i)->spinX = 0;
		objectAt(view, i)->spinY = 0;
	}
	view.objectListLock.Unlock();
}

int renderThreadTask()
{
	DIR* tasks = opendir("/proc/self/task");
	if (tasks == nullptr)
		return -1;
	int found = -1;
	while (dirent* entry = readdir(tasks)) {
		std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
		std::string name;
		if (std::getline(comm, name) && name == "Kessik")
			found = std::atoi(entry->d_name);
	}
	closedir(tasks);
	return found;
}

long long cpuTimeOf(int task)
{
	std::ifstream schedstat("/proc/self/task/" + std::to_string(task) + "/schedstat");
	// Stays -1 when the task's file cannot be opened.
	long long onCpu = -1;
	schedstat >> onCpu;
	return onCpu;
}
