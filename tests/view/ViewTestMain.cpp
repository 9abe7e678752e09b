// The view's tests need the application's event loop on the main thread, as
// the program has it; the tests themselves run on a thread of their own and
// end the application when they are done.
#include <AppDefs.h>
#include <Application.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

class TestApplication : public BApplication
{
public:
	TestApplication() : BApplication("application/x-vnd.Norvane-Whorlex-view-tests") {}

	void ReadyToRun() override
	{
		fTests = std::thread([this] {
			fResult = RUN_ALL_TESTS();
			PostMessage(B_QUIT_REQUESTED);
		});
	}

	int Finish()
	{
		if (fTests.joinable())
			fTests.join();
		return fResult;
	}

private:
	std::thread fTests;
	int fResult = 1;
};

} // namespace

int main(int argc, char** argv)
{
	::testing::InitGoogleTest(&argc, argv);
	TestApplication application;
	application.Run();
	return application.Finish();
}
