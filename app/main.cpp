// main: starts Whorlex, and says who the program is. be_app_resources stands
// in for the resources other systems attach to an executable; it lives here,
// beside main, so only the real program carries this identity and test
// programs that link the same classes never take its single-launch claim.
// It reads the arguments only as far as they must be read before any
// display is opened (help, version, usage errors, whether the run is one of
// its own); the application gets them whole through ArgvReceived.
#include "QuentleApp.h"
#include "StartOptions.h"

#include <Application.h>

#include <cstdio>

namespace {

const char kSignature[] = "application/x-vnd.Norvane-Whorlex";

const char* const kVarietyNames[] = {"development", "alpha", "beta", "gamma", "golden master", ""};

} // namespace

// The icon name follows the desktop id, which comes from the signature:
// the subtype lowercased, without its experimental "x-" prefix, the dash
// between vendor and program turned into a dot ("vnd.norvane.whorlex").
const app_resources be_app_resources = {
    kSignature,
    B_SINGLE_LAUNCH,
    {1, 0, 0, B_APPV_BETA, 0, "Whorlex", "Whorlex 1.0.0 beta: spiral shells spinning in OpenGL"},
    "vnd.norvane.whorlex",
};

namespace {

// "Whorlex 1.0.0 beta", from the version resource.
void printVersion()
{
	const version_info& version = be_app_resources.version;
	const char* variety = version.variety < B_APPV_FINAL ? kVarietyNames[version.variety] : "";
	std::printf("%s %u.%u.%u%s%s\n", version.short_info, unsigned(version.major),
	            unsigned(version.middle), unsigned(version.minor), variety[0] != '\0' ? " " : "",
	            variety);
}

} // namespace

int main(int argc, char** argv)
{
	StartOptions options;
	if (!options.Parse(argc, argv)) {
		std::fprintf(stderr, "whorlex: %s\nTry 'whorlex --help'\n", options.Error().c_str());
		return 2;
	}
	if (options.help) {
		std::fputs(StartOptions::Usage(), stdout);
		return 0;
	}
	if (options.version) {
		printVersion();
		return 0;
	}
	if (options.RunsOnItsOwn())
		BApplication::LaunchOnItsOwn();
	if (options.RunsWithoutDisplay())
		BApplication::MayRunWithoutDisplay();

	QuentleApp* app = new QuentleApp(kSignature);
	app->Run();
	const int status = app->ExitStatus();
	delete app;
	return status;
}
