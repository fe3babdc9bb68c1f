#include "kivora/match/KivoraLeaveReasonView.h"

#include <gtest/gtest.h>

#include "kit/KitTestFixture.h"
#include "kivora/match/LeaveReasonTesting.h"
#include "testing/InputDriver.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

constexpr ui::Color kLeftBehind = ui::Color::rgb(199, 199, 199);
constexpr ui::Color kQuiet = ui::Color::rgb(151, 151, 151);

struct Owner : KivoraLeaveReasonViewProtocol {
    std::vector<std::string> calls;
    void leaveReasonCloseAreaClicked() override { calls.push_back("close"); }
    void resonChoosed(const std::string& reason) override { calls.push_back("reason:" + reason); }
};

class KivoraLeaveReasonViewTest : public kit::KitTestFixture {
protected:
    void SetUp() override {
        KitTestFixture::SetUp();
        view = KivoraLeaveReasonView::initWithFrame({0, 0, 375, 667});
        owner = std::make_shared<Owner>();
        view->setLeaveReasonProtocol(owner);
        advance(0.2);
    }
    void submit() { uitest::tap(*view->submitButton()); }
    // Presses the notice's only button and lets it go.
    void confirm() {
        ASSERT_TRUE(uitest::pressAlertButton("确认"));
        advance(1);
    }
    std::shared_ptr<KivoraLeaveReasonView> view;
    std::shared_ptr<Owner> owner;
};

TEST_F(KivoraLeaveReasonViewTest, APresetRowIsSentAsItReads) {
    EXPECT_EQ(view->backView()->frame(), (ui::Rect{20, 168.5, 335, 330}));
    EXPECT_DOUBLE_EQ(view->backView()->alpha(), 1);
    uitest::tap(*view->reasonLabel(3));
    ASSERT_EQ(view->choosedLabel(), view->reasonLabel(3));
    EXPECT_NE(view->selectedImageAreaView(), nullptr);
    uitest::tap(*view->reasonLabel(1));
    EXPECT_EQ(view->reasonLabel(3)->textColor(), kLeftBehind);
    EXPECT_EQ(view->reasonLabel(1)->textColor(), ui::Color::white());
    submit();
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"reason:受伤了，无法参赛"}));
}

TEST_F(KivoraLeaveReasonViewTest, TypingAndChoosingTheLastOneWins) {
    // Typed, then a preset: the preset goes; the typed text stays, greyed.
    ASSERT_TRUE(uitest::type(*view->reasonTextView(), "加班"));
    uitest::tap(*view->reasonLabel(0));
    EXPECT_EQ(view->reasonTextView()->text(), "加班");
    EXPECT_EQ(view->reasonTextView()->textColor(), kQuiet);
    submit();
    // A preset, then typing: the text goes and the row is left behind.
    uitest::tap(*view->reasonLabel(2));
    ASSERT_TRUE(uitest::type(*view->reasonTextView(), "了"));
    EXPECT_EQ(view->choosedLabel(), nullptr);
    EXPECT_EQ(view->selectedImageAreaView(), nullptr);
    EXPECT_EQ(view->reasonLabel(2)->textColor(), kLeftBehind);
    submit();
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"reason:有工作/课程/会议等", "reason:加班了"}));
}

TEST_F(KivoraLeaveReasonViewTest, NothingChosenShowsANoticeAndSendsNothing) {
    submit();
    EXPECT_EQ(uitest::visibleAlertMessage(), KivoraLeaveReasonView::kNothingChosen);
    confirm();
    // The placeholder cleared and nothing typed: the same.
    ASSERT_TRUE(uitest::focus(*view->reasonTextView()));
    EXPECT_EQ(view->reasonTextView()->text(), "");
    submit();
    EXPECT_EQ(uitest::visibleAlertMessage(), KivoraLeaveReasonView::kNothingChosen);
    confirm();
    EXPECT_TRUE(owner->calls.empty());
}

TEST_F(KivoraLeaveReasonViewTest, ALongReasonIsWarnedAboutAndSentWhole) {
    std::string reason;
    for (int i = 0; i < 25; ++i) reason += "字";
    ASSERT_TRUE(uitest::type(*view->reasonTextView(), reason));
    EXPECT_EQ(uitest::visibleAlert(), nullptr);
    ASSERT_TRUE(uitest::type(*view->reasonTextView(), "长"));
    EXPECT_EQ(uitest::visibleAlertMessage(), "理由太长了哦,限24字,目前25/100字");
    confirm();
    ASSERT_TRUE(uitest::type(*view->reasonTextView(), "长"));
    EXPECT_EQ(uitest::visibleAlertMessage(), "理由太长了哦,限24字,目前26/100字");
    confirm();
    // Deleting warns no more.
    ASSERT_TRUE(uitest::deleteBackward(*view->reasonTextView()));
    EXPECT_EQ(uitest::visibleAlert(), nullptr);
    ASSERT_TRUE(uitest::type(*view->reasonTextView(), "理由满"));
    while (uitest::visibleAlert()) confirm();
    submit();
    ASSERT_EQ(owner->calls.size(), 1u);
    EXPECT_EQ(owner->calls[0], "reason:" + reason + "长理由满");
}

TEST_F(KivoraLeaveReasonViewTest, APasteIntoTheEmptyFieldStartsAtZero) {
    std::string reason;
    for (int i = 0; i < 30; ++i) reason += "字";
    ASSERT_TRUE(uitest::paste(*view->reasonTextView(), reason));
    EXPECT_EQ(uitest::visibleAlert(), nullptr);
    ASSERT_TRUE(uitest::type(*view->reasonTextView(), "长"));
    EXPECT_EQ(uitest::visibleAlertMessage(), "理由太长了哦,限24字,目前30/100字");
    confirm();
    submit();
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"reason:" + reason + "长"}));
}

TEST_F(KivoraLeaveReasonViewTest, ATapBesideThePanelClosesIt) {
    uitest::tapAt(*view, {10, 10});
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"close"}));
    // A row and the button take their own taps; an empty part of the panel closes.
    uitest::tapAt(*view, {200, 188});  // row 0
    EXPECT_EQ(view->choosedLabel(), view->reasonLabel(0));
    uitest::tapAt(*view, {187, 473});  // "提交"
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"close", "reason:有工作/课程/会议等"}));
    uitest::tapAt(*view, {40, 268});  // beside row 2, left of the text
    EXPECT_EQ(owner->calls.back(), "close");
    EXPECT_EQ(owner->calls.size(), 3u);
    // The pop-up never removes itself, and with no owner a tap does nothing.
    owner.reset();
    uitest::tapAt(*view, {10, 10});
}

// The field takes a tap anywhere on its own frame: it gets the focus and the typing, and the
// pop-up stays.
TEST_F(KivoraLeaveReasonViewTest, ATapOnTheOwnReasonFieldFocusesItAndClosesNothing) {
    ui::TextView& field = *view->reasonTextView();
    EXPECT_EQ(field.convertRectTo(field.bounds(), view.get()), (ui::Rect{20, 368.5, 335, 80}));
    uitest::tap(*view->reasonLabel(2));
    for (const ui::Point at : {ui::Point{187.5, 408.5}, ui::Point{22, 370}, ui::Point{353, 447}}) {
        EXPECT_EQ(uitest::tapAt(*view, at), &field) << at.x << "," << at.y;
        EXPECT_TRUE(field.isFirstResponder()) << at.x << "," << at.y;
        EXPECT_TRUE(owner->calls.empty()) << at.x << "," << at.y;
        field.resignFirstResponder();
        advance(1);
    }
    // Typing began: the preset is given up and the placeholder gone.
    EXPECT_EQ(view->choosedLabel(), nullptr);
    EXPECT_EQ(field.text(), "");
    ASSERT_TRUE(leavetest::tapOwnReasonField(*view));
    ASSERT_TRUE(uitest::type(field, "加班"));
    submit();
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"reason:加班"}));
}

}  // namespace
