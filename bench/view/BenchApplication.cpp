// BenchApplication: see BenchApplication.h.
#include "BenchApplication.h"

#include <AppDefs.h>

BenchApplication::BenchApplication(std::function<int()> bench)
    : BApplication("application/x-vnd.Norvane-Whorlex-bench"), fBench(std::move(bench)), fStatus(1)
{
}

void BenchApplication::ReadyToRun()
{
	fThread = std::thread([this] {
		fStatus = fBench();
		PostMessage(B_QUIT_REQUESTED);
	});
}

int BenchApplication::RunBench()
{
	Run();
	// Joining makes the thread's write to fStatus visible here. If ReadyToRun never ran, there is
	// no thread to join and the status stays 1.
	if (fThread.joinable())
		fThread.join();
	return fStatus;
}
