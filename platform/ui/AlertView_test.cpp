#include "ui/AlertView.h"

#include <gtest/gtest.h>

#include "testing/InputDriver.h"
#include "testing/core/Fixture.h"
#include "ui/AlertPresenter.h"
#include "ui/Button.h"
#include "ui/Make.h"
#include "ui/TextField.h"
#include "ui/TouchDispatcher.h"

namespace ui {
namespace {

struct AlertLog : AlertViewDelegate {
    std::vector<std::string> calls;
    void clickedButtonAtIndex(AlertView& a, int i) override { calls.push_back("clicked " + std::to_string(a.tag()) + ":" + std::to_string(i)); }
    void willDismissWithButtonIndex(AlertView&, int i) override { calls.push_back("will " + std::to_string(i)); }
    void didDismissWithButtonIndex(AlertView&, int i) override { calls.push_back("did " + std::to_string(i)); }
};

class AlertViewTest : public uitest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        AlertPresenter::shared().reset();
        AlertPresenter::shared().setHostView(host);
    }
    void TearDown() override {
        AlertPresenter::shared().reset();
        AlertPresenter::shared().setHostView({});
        Fixture::TearDown();
    }
    std::shared_ptr<AlertView> alert(const std::string& title, std::optional<std::string> cancel,
                                     std::vector<std::string> others, int tag = 0) {
        auto a = make<AlertView>(title, "message", log, cancel, std::move(others));
        a->setTag(tag);
        return a;
    }
    std::shared_ptr<View> host = make<View>(Rect{0, 0, 375, 667});
    std::shared_ptr<AlertLog> log = std::make_shared<AlertLog>();
};

TEST_F(AlertViewTest, CancelComesFirstAndOthersFollow) {
    struct Case {
        std::optional<std::string> cancel;
        std::vector<std::string> others;
        std::vector<std::string> titles;
        int cancelIndex, firstOther;
    };
    const Case cases[] = {
        {"\xE5\x8F\x96\xE6\xB6\x88", {"\xE7\xA1\xAE\xE5\xAE\x9A"}, {"\xE5\x8F\x96\xE6\xB6\x88", "\xE7\xA1\xAE\xE5\xAE\x9A"}, 0, 1},
        {"ok", {}, {"ok"}, 0, -1},
        {std::nullopt, {"a", "b"}, {"a", "b"}, -1, 0},
        {"NO", {"x", "y"}, {"NO", "x", "y"}, 0, 1},
    };
    for (const auto& c : cases) {
        auto a = alert("t", c.cancel, c.others);
        EXPECT_EQ(a->buttonTitles(), c.titles);
        EXPECT_EQ(a->cancelButtonIndex(), c.cancelIndex);
        EXPECT_EQ(a->firstOtherButtonIndex(), c.firstOther);
    }
    auto a = alert("t", "cancel", {"one"});
    EXPECT_EQ(a->addButtonWithTitle("two"), 2);
    EXPECT_EQ(a->buttonTitleAtIndex(2), "two");
    EXPECT_EQ(a->buttonTitleAtIndex(3), "");
    EXPECT_EQ(a->buttonTitleAtIndex(-1), "");
}

TEST_F(AlertViewTest, PressingReportsTheIndexThenDismisses) {
    {
        auto a = alert("\xE6\x8F\x90\xE7\xA4\xBA", "\xE5\x8F\x96\xE6\xB6\x88", {"\xE7\xA1\xAE\xE5\xAE\x9A"}, 357);
        a->show();
    }  // the presenter keeps a shown alert alive
    EXPECT_EQ(uitest::visibleAlertTitle(), "\xE6\x8F\x90\xE7\xA4\xBA");
    EXPECT_EQ(uitest::visibleAlertMessage(), "message");
    ASSERT_EQ(host->subviews().size(), 1u);
    EXPECT_TRUE(uitest::pressAlertButton("\xE7\xA1\xAE\xE5\xAE\x9A"));
    EXPECT_EQ(log->calls, (std::vector<std::string>{"clicked 357:1", "will 1"}));
    EXPECT_EQ(uitest::visibleAlert(), nullptr);
    EXPECT_TRUE(host->subviews().empty());
    advance(ModalAlert::kAnimationDuration);
    EXPECT_EQ(log->calls.back(), "did 1");
    EXPECT_FALSE(uitest::pressAlertButton(0)) << "nothing is shown any more";
}

TEST_F(AlertViewTest, ATapOnTheButtonPressesIt) {
    auto a = alert("t", "cancel", {"go"});
    a->show();
    host->layoutIfNeeded();
    a->layoutIfNeeded();
    Button* cancel = nullptr;
    std::function<void(View&)> find = [&](View& v) {
        for (auto& s : v.subviews()) {
            if (auto* b = dynamic_cast<Button*>(s.get()); b && b->currentTitle() == "cancel") cancel = b;
            find(*s);
        }
    };
    find(*a);
    ASSERT_NE(cancel, nullptr);
    const Point centre = cancel->convertPointTo(cancel->bounds().center(), nullptr);
    auto& touches = TouchDispatcher::shared();
    touches.touchEnded(touches.touchBegan(*host, centre));
    EXPECT_EQ(log->calls.front(), "clicked 0:0");
}

TEST_F(AlertViewTest, OnlyOneShowsTheNextWaits) {
    auto first = alert("first", "ok", {});
    auto second = alert("second", "ok", {});
    first->show();
    second->show();
    EXPECT_EQ(uitest::visibleAlertTitle(), "first");
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(AlertPresenter::shared().queuedCount(), 1u);
    uitest::pressAlertButton(0);
    EXPECT_EQ(uitest::visibleAlert(), nullptr) << "waits for the first to slide away";
    advance(ModalAlert::kAnimationDuration);
    EXPECT_EQ(uitest::visibleAlertTitle(), "second");
    // Dismissing by code sends no click.
    log->calls.clear();
    second->dismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"will 0", "did 0"}));
    EXPECT_EQ(uitest::visibleAlert(), nullptr);
}

TEST_F(AlertViewTest, StylesBringTheirFields) {
    struct Case {
        AlertViewStyle style;
        std::vector<bool> secure;
    };
    const Case cases[] = {
        {AlertViewStyle::Default, {}},
        {AlertViewStyle::PlainTextInput, {false}},
        {AlertViewStyle::SecureTextInput, {true}},
        {AlertViewStyle::LoginAndPasswordInput, {false, true}},
    };
    for (const auto& c : cases) {
        auto a = alert("t", "ok", {});
        a->setAlertViewStyle(c.style);
        for (int i = 0; i < static_cast<int>(c.secure.size()); ++i) {
            ASSERT_NE(a->textFieldAtIndex(i), nullptr);
            EXPECT_EQ(a->textFieldAtIndex(i)->isSecureTextEntry(), c.secure[static_cast<std::size_t>(i)]);
        }
        EXPECT_EQ(a->textFieldAtIndex(static_cast<int>(c.secure.size())), nullptr);
        EXPECT_EQ(a->textFieldAtIndex(-1), nullptr);
    }
}

TEST_F(AlertViewTest, TextInputAlertFocusesItsFieldAndLetsGoOnDismiss) {
    auto a = alert("name?", "cancel", {"save"});
    a->setAlertViewStyle(AlertViewStyle::PlainTextInput);
    a->show();
    TextField* field = a->textFieldAtIndex(0);
    EXPECT_TRUE(field->isFirstResponder());
    uitest::type(*field, "Kivo");
    uitest::pressAlertButton("save");
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(a->textFieldAtIndex(0)->text(), "Kivo");
    advance(ModalAlert::kAnimationDuration);
}

TEST_F(AlertViewTest, GoneDelegateIsSkipped) {
    auto a = alert("t", "ok", {});
    log.reset();
    a->show();
    EXPECT_TRUE(uitest::pressAlertButton("ok"));
    EXPECT_FALSE(uitest::pressAlertButton("missing"));
    advance(ModalAlert::kAnimationDuration);
}

}  // namespace
}  // namespace ui
