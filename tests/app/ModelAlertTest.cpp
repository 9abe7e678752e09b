// The program started with a model file it cannot read, in-process: besides
// the error line, the desktop's alert names the file and the same reason,
// once (a copy added later opens none), and the program goes on and quits.
#include "ObjectView.h"
#include "QuentleApp.h"

#include "DesktopTest.h"
#include "TempFolder.h"

#include <FindDirectory.h>
#include <KitTesting.h>
#include <Message.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Damage
{
	const char* name;
	// Puts the damaged "quentle.data" into the folder.
	std::function<void(const TempFolder&)> make;
	const char* reason;
};

void Write(const TempFolder& folder, const std::string& content)
{
	folder.write("quentle.data", content);
}

const std::string fourVertices = "4\n0 0 0 0 0 1\n1 0 0 0 0 1\n1 1 0 0 0 1\n0 1 0 0 0 1\n";

const Damage damages[] = {
    {"Missing", [](const TempFolder&) {}, "No such file or directory"},
    // No one can read a link that leads back to itself, root included.
    {"Unreadable",
     [](const TempFolder& folder) {
	     std::filesystem::create_symlink("quentle.data", folder.path() + "/quentle.data");
     },
     "Too many levels of symbolic links"},
    {"Empty", [](const TempFolder& folder) { Write(folder, ""); },
     "reading stopped at the vertex count"},
    {"Truncated", [](const TempFolder& folder) { Write(folder, "4\n0 0 0 0 0 1\n1 0 0 0 0 1\n"); },
     "reading stopped at vertex 3 of 4"},
    {"TrianglesCutShort",
     [](const TempFolder& folder) { Write(folder, fourVertices + "2\n0 1 2\n"); },
     "reading stopped at triangle 2 of 2"},
    {"NegativeTriangleCount",
     [](const TempFolder& folder) { Write(folder, fourVertices + "-2\n0 1 2\n0 2 3\n"); },
     "reading stopped at the triangle count"},
    {"Folder",
     [](const TempFolder& folder) {
	     std::filesystem::create_directory(folder.path() + "/quentle.data");
     },
     "Is a directory"},
    {"RandomBytes",
     [](const TempFolder& folder) {
	     Write(folder, std::string("\x8f\x13\xfe\x00\x7f\x02\xc4", 7));
     },
     "reading stopped at the vertex count"},
};

class ModelAlertTest : public ::testing::TestWithParam<Damage>
{
protected:
	void TearDown() override { BPrivate::reset_etc_directory_for_tests(); }
};

ObjectView* MainView()
{
	BWindow* window = be_app->WindowAt(0);
	return window != nullptr ? dynamic_cast<ObjectView*>(window->FindView("objectView")) : nullptr;
}

int32 Copies(ObjectView* view)
{
	view->Window()->Lock();
	int32 copies = view->objectList.CountItems();
	view->Window()->Unlock();
	return copies;
}

TEST_P(ModelAlertTest, NamesTheFileAndTheReasonOnceAndTheProgramGoesOn)
{
	TempFolder etc;
	GetParam().make(etc);
	BPrivate::set_etc_directory_for_tests(etc.path().c_str());
	const std::string expected = "The model file \"" + etc.path() +
	                             "/quentle.data\" cannot be read: " + GetParam().reason + ".";
	RunWithApplication(
	    [] { return new QuentleApp("application/x-vnd.Norvane-WhorlexAlertTest"); },
	    [&] {
		    ASSERT_TRUE(WaitFor([] { return !BPrivate::native_alert_texts().empty(); }));
		    EXPECT_EQ(BPrivate::native_alert_texts(), std::vector<std::string>{expected});
		    ObjectView* view = MainView();
		    ASSERT_NE(view, nullptr);
		    EXPECT_EQ(Copies(view), 1);
		    // Whatever the copy posts to the desktop comes before
		    // the next question.
		    BMessage add(ObjectView::kAddModel);
		    view->Window()->PostMessage(&add, view);
		    ASSERT_TRUE(WaitFor([&] { return Copies(view) == 2; }));
		    EXPECT_EQ(BPrivate::native_alert_texts().size(), 1u);
		    EXPECT_TRUE(BPrivate::native_alert_press(0));
		    EXPECT_TRUE(BPrivate::native_alert_texts().empty());
	    });
	EXPECT_TRUE(ApplicationRunReturned());
}

INSTANTIATE_TEST_SUITE_P(App, ModelAlertTest, ::testing::ValuesIn(damages),
                         [](const ::testing::TestParamInfo<Damage>& info) {
	                         return std::string(info.param.name);
                         });

} // namespace
