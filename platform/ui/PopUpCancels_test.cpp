#include "ui/PopUpCancels.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/core/Fixture.h"
#include "ui/AlertPresenter.h"
#include "ui/AlertView.h"
#include "ui/Make.h"
#include "ui/Window.h"

namespace ui {
namespace {

class PopUpCancelsTest : public uitest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        screen = make<Window>();
        screen->makeKeyAndVisible();
    }
    void TearDown() override {
        AlertPresenter::shared().reset();
        AlertPresenter::shared().setHostView({});
        screen->setHidden(true);
        Fixture::TearDown();
    }
    // A full-screen pop-up in `parent` whose cancel writes its name down.
    std::shared_ptr<View> popUp(View& parent, const std::string& name) {
        auto v = make<View>(screen->bounds());
        parent.addSubview(v);
        PopUpCancels::set(*v, [this, name] { cancelled += name + " "; });
        return v;
    }
    std::shared_ptr<Window> screen;
    std::string cancelled;
};

TEST_F(PopUpCancelsTest, TheFrontmostShownPopUpTakesTheCancelFirst) {
    auto content = make<View>(screen->bounds());
    screen->addSubview(content);
    EXPECT_FALSE(PopUpCancels::cancelFrontmost()) << "no pop-up: the key goes on (back a screen)";
    auto back = popUp(*content, "back");
    auto nested = make<View>(screen->bounds());
    screen->addSubview(nested);
    auto front = popUp(*nested, "front");
    EXPECT_TRUE(PopUpCancels::cancelFrontmost());
    EXPECT_EQ(cancelled, "front ") << "a later sibling's subtree lies over the earlier one";

    nested->setHidden(true);
    EXPECT_TRUE(PopUpCancels::cancelFrontmost());
    EXPECT_EQ(cancelled, "front back ") << "a pop-up in a hidden container does not show";
    back->setAlpha(0);
    EXPECT_FALSE(PopUpCancels::cancelFrontmost()) << "nor one faded out";
    back->setAlpha(1);
    back->setFrame({0, screen->bounds().height(), 375, 200});
    EXPECT_FALSE(PopUpCancels::cancelFrontmost()) << "nor one below the screen's edge";
    back->removeFromSuperview();
    back.reset();
    EXPECT_FALSE(PopUpCancels::cancelFrontmost());
}

TEST_F(PopUpCancelsTest, APanelKeptWhileClosedLetsTheCancelThroughToTheOneBehind) {
    popUp(*screen, "behind");
    auto panel = make<View>(Rect{0, 400, 375, 267});
    screen->addSubview(panel);
    bool open = false;
    PopUpCancels::setIfOpen(*panel, [&] {
        if (!open) return false;
        open = false;
        cancelled += "panel ";
        return true;
    });
    EXPECT_TRUE(PopUpCancels::cancelFrontmost());
    EXPECT_EQ(cancelled, "behind ");
    open = true;
    EXPECT_TRUE(PopUpCancels::cancelFrontmost());
    EXPECT_EQ(cancelled, "behind panel ");
    PopUpCancels::clear(*panel);
    open = true;
    EXPECT_TRUE(PopUpCancels::cancelFrontmost());
    EXPECT_EQ(cancelled, "behind panel behind ") << "cleared: no longer a pop-up";
}

TEST_F(PopUpCancelsTest, AnAlertsCancelIsItsCancelButtonAndOneWithoutWaitsForAnAnswer) {
    struct Log : AlertViewDelegate {
        std::vector<int> clicked;
        void clickedButtonAtIndex(AlertView&, int index) override { clicked.push_back(index); }
    };
    AlertPresenter::shared().setHostView(screen);
    popUp(*screen, "under");
    auto log = std::make_shared<Log>();
    auto alert = make<AlertView>("提示", "message", log, std::string("取消"), std::vector<std::string>{"确定"});
    alert->show();
    ASSERT_TRUE(alert->isVisible());
    EXPECT_TRUE(PopUpCancels::cancelFrontmost());
    EXPECT_EQ(log->clicked, std::vector<int>{0});
    EXPECT_EQ(cancelled, "") << "the alert lay over the pop-up";
    advance(1);

    auto answer = make<AlertView>("提示", "message", log, std::nullopt, std::vector<std::string>{"确定"});
    answer->show();
    advance(1);
    ASSERT_TRUE(answer->isVisible());
    EXPECT_TRUE(PopUpCancels::cancelFrontmost());
    EXPECT_TRUE(answer->isVisible()) << "no cancel button: it stays";
    EXPECT_EQ(cancelled, "");
    answer->pressButtonAtIndex(0);
    advance(1);
}

}  // namespace
}  // namespace ui
