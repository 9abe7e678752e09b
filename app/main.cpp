// main: starts Whorlex, and says who the program is. be_app_resources stands
// in for the resources other systems attach to an executable; it lives here,
// beside main, so only the real program carries this identity and test
// programs that link the same classes never take its single-launch claim.
// It must never read its arguments: the program takes none.
#include "QuentleApp.h"

#include <Application.h>

namespace {

const char kSignature[] = "application/x-vnd.Norvane-Whorlex";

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

int main()
{
	QuentleApp* app = new QuentleApp(kSignature);
	app->Run();
	delete app;
	return 0;
}
