/*
 * Checks loading by name directly and through a ViewController that has an interface file. Each
 * test registers builders under "Cell" or "Screen", and the fixture takes both names out again,
 * because the registry outlives a single test.
 */
#include "ui/InterfaceFiles.h"

#include "testing/core/Fixture.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/ViewController.h"

namespace ui {
namespace {

class InterfaceFilesTest : public uitest::Fixture {
protected:
    // Taking out a name that was never registered does nothing, so both can go after every test.
    void TearDown() override {
        InterfaceFiles::unregisterFile("Cell");
        InterfaceFiles::unregisterFile("Screen");
        Fixture::TearDown();
    }
};

// A screen whose interface file connects an outlet on its owner.
class OutletScreen : public ViewController {
public:
    // The name handed to ViewController is the one the test registers its builder under.
    OutletScreen() : ViewController("Screen") {}
    std::shared_ptr<Label> titleLabel;
    bool loaded = false;
    // Records whether the outlet was already connected at this point; checking titleLabel later
    // could not tell the order.
    void viewDidLoad() override { loaded = titleLabel != nullptr; }
};

TEST_F(InterfaceFilesTest, LoadsTopLevelObjectsInOrderAsTheirOwnTypes) {
    int built = 0;
    InterfaceFiles::registerFile("Cell", [&](Responder*) {
        ++built;
        return InterfaceFiles::Objects{make<Label>(), make<View>(), make<ViewController>()};
    });
    EXPECT_TRUE(InterfaceFiles::has("Cell"));
    EXPECT_EQ(InterfaceFiles::load("Cell").size(), 3u);
    EXPECT_NE(InterfaceFiles::loadFirst<Label>("Cell"), nullptr);
    EXPECT_NE(InterfaceFiles::loadLast<ViewController>("Cell"), nullptr);
    // A first object of another type gives nothing rather than a wrong object.
    EXPECT_EQ(InterfaceFiles::loadFirst<ViewController>("Cell"), nullptr);
    // Each load builds fresh objects.
    EXPECT_NE(InterfaceFiles::loadFirst<View>("Cell"), InterfaceFiles::loadFirst<View>("Cell"));
    // Six loads ran the builder: one load(), two loadFirst and one loadLast above, then the two
    // compared with each other. has() builds nothing.
    EXPECT_EQ(built, 6);

    EXPECT_TRUE(InterfaceFiles::load("Missing").empty());
    EXPECT_EQ(InterfaceFiles::loadFirst<View>("Missing"), nullptr);
}

TEST_F(InterfaceFilesTest, ControllerBuildsItsViewFromItsFileWithItselfAsOwner) {
    InterfaceFiles::registerFile("Screen", [](Responder* owner) {
        auto root = make<View>(Rect(0, 0, 320, 480));
        auto label = make<Label>();
        root->addSubview(label);
        // The cast gives null for an owner of another type or for none, and the view is then built
        // without connecting the outlet.
        if (auto* screen = dynamic_cast<OutletScreen*>(owner)) screen->titleLabel = label;
        return InterfaceFiles::Objects{root};
    });
    auto screen = make<OutletScreen>();
    // The frame is the builder's, which shows that view() returned the file's root.
    EXPECT_EQ(screen->view()->frame(), Rect(0, 0, 320, 480));
    EXPECT_TRUE(screen->loaded);
    EXPECT_EQ(screen->titleLabel->superview(), screen->view().get());

    // Without its file the screen still gets a plain view.
    InterfaceFiles::unregisterFile("Screen");
    auto bare = make<OutletScreen>();
    EXPECT_NE(bare->view(), nullptr);
    // viewDidLoad leaves the flag false here, since no builder set titleLabel.
    EXPECT_FALSE(bare->loaded);
}

}  // namespace
}  // namespace ui
