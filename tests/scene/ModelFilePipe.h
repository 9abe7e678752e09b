// ModelFilePipe: the writing end of a pipe or socket that a model is read
// from. A thread of its own sends the pieces given, one write each, and then
// keeps its end open, as a program that writes a model and goes on running
// does, until the reader is done or ten seconds pass: a reader that waits for
// the end of the file is found out by the writer giving up first.
#ifndef WHORLEX_TESTS_MODELFILEPIPE_H
#define WHORLEX_TESTS_MODELFILEPIPE_H

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

class ModelFilePipe
{
public:
	// Takes over the descriptor fd and closes it when it gives up or the
	// reader is done.
	ModelFilePipe(int fd, std::vector<std::string> pieces)
	    : fPieces(std::move(pieces)), fWriter([this, fd] { run(fd); })
	{
	}
	~ModelFilePipe()
	{
		done();
		fWriter.join();
	}
	ModelFilePipe(const ModelFilePipe&) = delete;
	ModelFilePipe& operator=(const ModelFilePipe&) = delete;

	// The reader has all it wanted; the writer closes its end.
	void done()
	{
		const std::lock_guard<std::mutex> hold(fLock);
		fDone = true;
		fChanged.notify_all();
	}

	// Whether the writer closed before the reader was done.
	bool closedFirst()
	{
		const std::lock_guard<std::mutex> hold(fLock);
		return fClosedFirst;
	}

private:
	void run(int fd)
	{
		for (const std::string& piece : fPieces) {
			if (write(fd, piece.data(), piece.size()) != ssize_t(piece.size()))
				break;
		}
		std::unique_lock<std::mutex> hold(fLock);
		fClosedFirst = !fChanged.wait_for(hold, std::chrono::seconds(10), [this] { return fDone; });
		close(fd);
	}

	const std::vector<std::string> fPieces;
	// Guards fDone and fClosedFirst, between the test and the writer thread.
	std::mutex fLock;
	std::condition_variable fChanged;
	bool fDone = false;
	bool fClosedFirst = false;
	std::thread fWriter;
};

#endif
