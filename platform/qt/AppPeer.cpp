// AppPeer: see AppPeer.h. The surface format and the context attribute must be
// set before the QApplication exists; the rest follows it.
#include "AppPeer.h"

#include "AlertPeer.h"
#include "DeferredIcon.h"
#include "DisplayLoss.h"
#include "DisplayProbe.h"
#include "GuiThread.h"
#include "InputFilter.h"
#include "KitReport.h"
#include "MnemonicStyle.h"
#include "SingleInstance.h"
#include "TerminationSignal.h"
#include "WarmUp.h"
#include "WindowWidget.h"

#include <QApplication>
#include <QSurfaceFormat>
#include <QWidget>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <link.h>

namespace BPrivate {

namespace {

// Only the GUI thread reads and writes it.
bool sPopupsRefused = false;

// The application's warm-ups. Set and cleared by the GUI thread while no
// window exists; the threads that make windows read it.
WarmUp* sWarmUp = nullptr;

// Set by the GUI thread as the QApplication is made, before any other thread
// of the application exists; only read afterwards.
std::string sDisplayPlatform;

// QApplication keeps references to these for its whole life. The platform
// is the one DisplayProbe chose, given as Qt's own option, which goes before
// QT_QPA_PLATFORM.
std::string sPlatform;
char sPlatformOption[] = "-platform";
int sArgc = 3;
char* sArgv[] = {program_invocation_name, sPlatformOption, nullptr, nullptr};

// "application/x-vnd.Maker-Name" gives "x-vnd.Maker-Name".
std::string SignatureTail(const char* signature)
{
	std::string tail = signature != nullptr ? signature : "";
	size_t slash = tail.find('/');
	return slash == std::string::npos ? tail : tail.substr(slash + 1);
}

std::string ApplicationName(const app_resources& resources, const char* signature)
{
	if (resources.version.short_info[0] != '\0')
		return resources.version.short_info;
	std::string tail = SignatureTail(signature);
	size_t dash = tail.find_last_of("-.");
	if (dash != std::string::npos)
		tail = tail.substr(dash + 1);
	return tail.empty() ? std::string(program_invocation_short_name) : tail;
}

// The name the desktop knows the program by (its desktop entry, icon and
// AppStream id): "application/x-vnd.Maker-Name" gives "vnd.maker.name".
std::string DesktopId(const char* signature)
{
	std::string id = SignatureTail(signature);
	if (id.rfind("x-", 0) == 0)
		id.erase(0, 2);
	for (char& c : id)
		c = c == '-' ? '.' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return id;
}

std::string DisplayPlatformName(const QString& plugin)
{
	if (plugin == QLatin1String("xcb"))
		return "X11";
	if (plugin.startsWith(QLatin1String("wayland")))
		return "Wayland";
	if (plugin == QLatin1String("offscreen"))
		return "none (offscreen)";
	return plugin.toStdString();
}

// Set once, by the GUI thread, before the QApplication exists.
bool sNotesDropped = false;
QtMessageHandler sQtMessages = nullptr;

// The offscreen platform says of each call it has no use for (size hints,
// parents) that it does not support it: nothing a user can act on.
void DropOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
	if (text.startsWith(QLatin1String("This plugin does not support")))
		return;
	if (sQtMessages != nullptr)
		sQtMessages(type, context, text);
	else
		std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

AppPeer::AppPeer(const app_resources& resources, const char* signature, uint32 launchFlags,
                 bool withArguments, bool withoutDisplay)
{
	std::string tried;
	sPlatform = DisplayProbe::Choose(withoutDisplay, &tried);
	if (sPlatform.empty()) {
		std::fprintf(stderr, "%s: cannot open a display (%s)\n", program_invocation_short_name,
		             tried.c_str());
		std::exit(1);
	}
	// An application before this one may have had Qt take its options out.
	sArgv[1] = sPlatformOption;
	sArgv[2] = sPlatform.data();
	sArgc = 3;
	if (sPlatform == "offscreen" && !sNotesDropped) {
		sQtMessages = qInstallMessageHandler(DropOffscreenNotes);
		sNotesDropped = true;
	}
	PrepareEnvironment();
	sPopupsRefused = false;
	fApplication = std::make_unique<QApplication>(sArgc, sArgv);
	DisplayLoss::Install();
	sDisplayPlatform = DisplayPlatformName(QGuiApplication::platformName());
	QGuiApplication::setQuitOnLastWindowClosed(false);
	// The application owns its style.
	QApplication::setStyle(new MnemonicStyle);
	TerminationSignal::Install();
	KitReport::StartIfAsked();
	Describe(resources, signature);
	ClaimSingleLaunch(resources, signature, launchFlags, withArguments);
	fWarmUp = std::make_unique<WarmUp>();
	sWarmUp = fWarmUp.get();
	GuiThread::Start();
	if (resources.iconName != nullptr)
		fIcon = std::make_unique<DeferredIcon>(QString::fromUtf8(resources.iconName));
	fInputFilter = std::make_unique<InputFilter>();
	fApplication->installEventFilter(fInputFilter.get());
}

AppPeer::~AppPeer()
{
	fApplication->removeEventFilter(fInputFilter.get());
	fInputFilter.reset();
	fSingleInstance.reset();
	fIcon.reset();
	GuiThread::Stop();
	sWarmUp = nullptr;
	fWarmUp.reset();
	KeepDriversLoaded();
	fApplication.reset();
}

const char* AppPeer::DisplayPlatform()
{
	return sDisplayPlatform.c_str();
}

void AppPeer::WindowComing()
{
	if (sWarmUp != nullptr)
		sWarmUp->Begin();
}

// Closing the display unloads the OpenGL driver, whose one-time allocations
// then lose their last pointer: the leak checker reports them, and the next
// application in the process loads the driver all over again. The drivers
// loaded now stay until the process ends. They are named while the loader's
// list is walked and pinned after it: a dlopen inside the walk takes the
// loader's locks in the opposite order to a dlopen on another thread.
void AppPeer::KeepDriversLoaded()
{
	std::vector<std::string> drivers;
	dl_iterate_phdr(
	    [](dl_phdr_info* info, size_t, void* found) {
		    const char* name = info->dlpi_name;
		    size_t length = name != nullptr ? std::strlen(name) : 0;
		    if (length > 7 && std::strcmp(name + length - 7, "_dri.so") == 0)
			    static_cast<std::vector<std::string>*>(found)->push_back(name);
		    return 0;
	    },
	    &drivers);
	for (const std::string& driver : drivers)
		dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// A program launched once per user and display: a second launch brings the
// first one's windows to the front and ends before it has shown anything.
// Started with arguments, it says so: whoever typed them sees why nothing new
// opened.
void AppPeer::ClaimSingleLaunch(const app_resources& resources, const char* signature,
                                uint32 launchFlags, bool withArguments)
{
	// Only the program the resources describe: a test program that links the
	// same resources under another signature runs as often as it likes.
	if (signature == nullptr || resources.signature == nullptr ||
	    std::strcmp(resources.signature, signature) != 0 ||
	    (launchFlags & B_LAUNCH_MASK) != B_SINGLE_LAUNCH)
		return;
	fSingleInstance = std::make_unique<SingleInstance>(&WindowWidget::BringAllBack);
	if (fSingleInstance->Claim(signature))
		return;
	if (withArguments)
		std::fprintf(stderr, "%s is already running: its window was brought back\n",
		             ApplicationName(resources, signature).c_str());
	std::exit(0);
}

// Qt's own scaling stays on: windows, menus and views are laid out in
// logical pixels at the size they have on a screen of scale 1, and the GL
// view scales its frames to the screen itself (GLPeer).
void AppPeer::PrepareEnvironment()
{
	QCoreApplication::setAttribute(Qt::AA_DontCheckOpenGLContextThreadAffinity);
	// The menu bar is laid out in the window, above the views, even on a
	// desktop with a global menu.
	QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
	QSurfaceFormat format;
	format.setRenderableType(QSurfaceFormat::OpenGL);
	format.setProfile(QSurfaceFormat::CompatibilityProfile);
	format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
	format.setDepthBufferSize(24);
	format.setSwapInterval(1);
	QSurfaceFormat::setDefaultFormat(format);
}

// The application name is also the window class the desktop groups windows by.
void AppPeer::Describe(const app_resources& resources, const char* signature)
{
	const version_info& version = resources.version;
	QCoreApplication::setApplicationName(
	    QString::fromStdString(ApplicationName(resources, signature)));
	QCoreApplication::setApplicationVersion(
	    QString("%1.%2.%3").arg(version.major).arg(version.middle).arg(version.minor));
	QGuiApplication::setDesktopFileName(QString::fromStdString(DesktopId(signature)));
}

void AppPeer::Run()
{
	fApplication->exec();
}

void AppPeer::Exit()
{
	fApplication->exit(0);
}

void AppPeer::ClosePopups()
{
	sPopupsRefused = true;
	DismissPopups();
}

void AppPeer::DismissPopups()
{
	while (QWidget* popup = QApplication::activePopupWidget())
		popup->close();
	AlertPeer::CloseAll();
}

void AppPeer::AllowPopups()
{
	sPopupsRefused = false;
}

bool AppPeer::PopupsRefused()
{
	return sPopupsRefused;
}

} // namespace BPrivate
