/*
 * Checks the layout and the tap handling of two answer bars, AgreeOrRejectView and RequestView. A
 * single Listener implements both delegates and stores, with each answer, the event ids counted up
 * to that moment, which is how the tests see whether counting came before the call. Bars that get
 * tapped are first added to the fixture's key window.
 */
#include "kivora/team/AgreeOrRejectView.h"

#include <gtest/gtest.h>

#include "kit/KitTestFixture.h"
#include "kit/StandInAnalytics.h"
#include "kivora/team/RequestView.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Make.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

std::vector<std::string> events() {
    std::vector<std::string> ids;
    for (const auto& e : kit::Services::standInAnalytics().events()) ids.push_back(e.id);
    return ids;
}

// Records each answer with the events already counted when it arrives.
struct Listener : AgreeOrRejectViewDelegate, RequestViewDelegate {
    std::vector<std::pair<std::string, std::vector<std::string>>> heard;
    void agreeClick() override { heard.emplace_back("agree", events()); }
    void rejectClick() override { heard.emplace_back("reject", events()); }
    void mrightClick() override { heard.emplace_back("right", events()); }
    void mwrongClick() override { heard.emplace_back("wrong", events()); }
};

class AnswerBarTest : public kit::KitTestFixture {
protected:
    void SetUp() override {
        kit::KitTestFixture::SetUp();
        window = ui::make<ui::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window.reset();
        // One test below changes the screen's bounds; the reset keeps that from reaching later
        // tests.
        ui::Screen::main().reset();
        kit::KitTestFixture::TearDown();
    }
    std::shared_ptr<ui::Window> window;
};

TEST_F(AnswerBarTest, TheAgreeBarSplitsItsWidth) {
    // At 375 the buttons are 172.5 wide, agree from 9 to 181.5 and reject from 193.5 to 366, so
    // the half units are covered too.
    for (double w : {320.0, 375.0}) {
        SCOPED_TRACE(w);
        auto bar = AgreeOrRejectView::initWithFrame({0, 0, w, 55});
        const auto a = bar->agreeButton()->frame(), r = bar->rejectButton()->frame();
        EXPECT_DOUBLE_EQ(a.width(), (w - 30) / 2);
        EXPECT_DOUBLE_EQ(r.width(), a.width());
        EXPECT_DOUBLE_EQ(a.minX(), 9);
        EXPECT_DOUBLE_EQ(r.minX() - a.maxX(), 12);
        EXPECT_DOUBLE_EQ(w - r.maxX(), 9);
        EXPECT_DOUBLE_EQ(a.minY(), 8);
        EXPECT_DOUBLE_EQ(a.height(), 40);
        // A literal number, so that the check does not rest on the same formula as the code.
        if (w == 320) { EXPECT_DOUBLE_EQ(a.width(), 145); }
        EXPECT_EQ(bar->agreeButton()->currentTitle(), "同意");
        EXPECT_EQ(bar->rejectButton()->currentTitle(), "拒绝");
    }
}

TEST_F(AnswerBarTest, TapsAreCountedFirstAlsoWithoutADelegate) {
    auto bar = AgreeOrRejectView::initWithFrame({0, 0, 320, 55});
    window->addSubview(bar);
    uitest::tap(*bar->agreeButton());
    EXPECT_EQ(events(), std::vector<std::string>{"10"}) << "nobody listens";
    // The bar keeps only a weak reference, so this local is what keeps the listener alive during
    // the taps.
    auto listener = std::make_shared<Listener>();
    bar->setDelegate(std::weak_ptr<AgreeOrRejectViewDelegate>(listener));
    uitest::tap(*bar->agreeButton());
    uitest::tap(*bar->rejectButton());
    ASSERT_EQ(listener->heard.size(), 2u);
    EXPECT_EQ(listener->heard[0].first, "agree");
    EXPECT_EQ(listener->heard[0].second.back(), "10");
    EXPECT_EQ(listener->heard[1].first, "reject");
    // The event before this one was "10", so "11" at the back shows that the reject tap was
    // counted before the delegate heard of it.
    EXPECT_EQ(listener->heard[1].second.back(), "11");
}

TEST_F(AnswerBarTest, TheRequestBarOnlyTellsItsDelegate) {
    ui::Screen::main().setBounds({375, 667}, 2);
    auto bar = RequestView::load();
    bar->setFrame({0, 0, 375, 55});
    window->addSubview(bar);
    // The left edge of 9 is scaled from a width of 320 to 375, which gives 10.546875.
    EXPECT_DOUBLE_EQ(bar->acceptButton()->frame().minX(), 9 * 375.0 / 320);
    auto listener = std::make_shared<Listener>();
    bar->setDelegate(std::weak_ptr<RequestViewDelegate>(listener));
    uitest::tap(*bar->acceptButton());
    uitest::tap(*bar->declineButton());
    ASSERT_EQ(listener->heard.size(), 2u);
    EXPECT_EQ(listener->heard[0].first, "right");
    EXPECT_EQ(listener->heard[1].first, "wrong");
    // Both taps reached the listener, yet neither left an event, unlike those on the agree bar.
    EXPECT_TRUE(events().empty());
}

}  // namespace
