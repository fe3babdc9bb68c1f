/*
 * Drives the pop-up through simulated taps and typing and checks what reaches its delegate. The
 * fixture shows a face inside the top view controller's view with a Recorder attached, and the
 * tests compare the recorded calls, the chosen members and the logged event ids. The calls pile up
 * over a test, so the expected sequences cover several pop-ups unless a test clears them.
 */
#include "kivora/finance/KivoraFinanceAllMemberListPopView.h"

#include "kivora/finance/FinanceFormTesting.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"

using namespace finance_test;

namespace {

// Writes one word per callback into calls, so a single comparison checks both which callbacks came
// and in what order. The chosen members are copied, because they arrive by reference to the
// pop-up's own list.
struct Recorder : KivoraAllMemberChoosePopViewDelegate {
    std::vector<std::string> calls;
    Members chosen;
    std::string name;
    void disMissAllMemberPopView() override { calls.push_back("dismiss"); }
    void memberSelectedWithMemberArray(const Members& m) override {
        calls.push_back("selected");
        chosen = m;
    }
    void addStrangerClickedWithStrangerName(const std::string& n) override {
        calls.push_back("stranger");
        name = n;
    }
    void devidenUnitMemberSelected(const Members& m) override {
        calls.push_back("share");
        chosen = m;
    }
    void disMissAndQuitViewController() override { calls.push_back("quit"); }
};

}  // namespace

class MemberChooserTest : public FinanceFormTest {
protected:
    using Face = PopUp::Face;

    // Hands the frame to whichever factory fits the face; total matters for the share face and
    // members for the two list faces. The delegate is set before the view goes on screen.
    std::shared_ptr<PopUp> show(Face face, float total = 0, std::vector<Member> members = pool()) {
        const ui::Size screen = ui::Screen::main().bounds().size;
        const ui::Rect frame{0, 0, screen.width, screen.height - 49};
        std::shared_ptr<PopUp> p;
        if (face == Face::Members) p = PopUp::initWithFrame(frame, std::move(members));
        else if (face == Face::Stranger) p = PopUp::initStrangerPopUpViewWithFrame(frame);
        else p = PopUp::initOutComeDevidenMemberListWithFrame(frame, total, std::move(members));
        p->setAllMemberPopDelegate(recorder);
        nav->topViewController()->view()->addSubview(p);
        drain();
        return p;
    }
    void tick(PopUp& p, int row) {
        // A failed ASSERT leaves just this helper, so the calling test carries on after it.
        ASSERT_TRUE(uitest::ListDriver::selectRow(*p.memberListTableView(), ui::IndexPath::forRow(row, 0)));
    }
    // The fixture owns the recorder. The pop-up keeps a weak pointer, so without this reference no
    // call would be recorded.
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(MemberChooserTest, TheListOffersThePeopleGivenAndKeepsTheTicksInOrder) {
    auto members = pool();
    auto p = show(Face::Members, 0, members);
    auto& table = *p->memberListTableView();
    ASSERT_EQ(table.numberOfRowsInSection(0), 3);
    for (int r = 0; r < 3; ++r) {
        auto cell = table.cellForRowAtIndexPath(ui::IndexPath::forRow(r, 0));
        EXPECT_EQ(cell->reuseIdentifier(), "financeMemberListPopUpCell" + std::to_string(r));
    }
    // Ticked from the bottom up, so that tick order and table order differ and the next check can
    // tell them apart.
    tick(*p, 2);
    tick(*p, 0);
    EXPECT_EQ(names(p->selectedMemberList()), (std::vector<std::string>{"赵强", "王磊"}));
    auto cell = std::dynamic_pointer_cast<KivoraPlayerTableCell>(table.cellForRowAtIndexPath(ui::IndexPath::forRow(2, 0)));
    ASSERT_NE(cell->selectedImageView(), nullptr);
    EXPECT_FALSE(cell->selectedImageView()->isHidden());
    tick(*p, 2);
    EXPECT_TRUE(cell->selectedImageView()->isHidden());
    EXPECT_EQ(names(p->selectedMemberList()), std::vector<std::string>{"王磊"});
    // Ticking again appends, so this person moves from first to last place.
    tick(*p, 2);
    EXPECT_EQ(names(p->selectedMemberList()), (std::vector<std::string>{"王磊", "赵强"}));

    // An untick takes out the first with the same user id.
    auto twin = std::make_shared<KivoraFeeListMember>(*members[0]);
    // The list is now members[0], members[2], twin. Removing the twin erases members[0], the first
    // entry with that user id. Shared pointers compare by address, so the check below does tell
    // the twin from its original.
    p->addMemberToSelectedList(twin);
    p->removeMemberFromSelectedList(twin);
    EXPECT_EQ(p->selectedMemberList(), (std::vector<Member>{members[2], twin}));

    tapButton(p->tableBackView(), "添加");
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"selected"});
    EXPECT_EQ(recorder->chosen, (std::vector<Member>{members[2], twin}));
}

TEST_F(MemberChooserTest, EveryFaceCloses) {
    auto empty = show(Face::Members);
    tapButton(empty->tableBackView(), "添加");
    EXPECT_TRUE(recorder->chosen.empty()) << "an empty choice without a word";
    tapButton(empty->tableBackView(), "返回");
    // A point near the corner lies outside the panel and hits the dimmed area.
    uitest::tapAt(*empty, {5, 5});
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"selected", "dismiss", "dismiss"}));
    empty->removeFromSuperview();

    auto name = show(Face::Stranger);
    const double w = ui::Screen::main().bounds().size.width;
    // Half of 275 is 137.5; the layout subtracts 137, so the exact comparison expects the same.
    EXPECT_EQ(name->tableBackView().frame().origin.x, w / 2 - 137);
    EXPECT_EQ(name->tableBackView().frame().size, (ui::Size{275, 153}));
    tapButton(name->tableBackView(), "取消");
    uitest::tapAt(*name, {5, 5});
    name->removeFromSuperview();

    auto share = show(Face::Share, 100);
    uitest::tapAt(*share, {5, 5});
    tapButton(share->tableBackView(), "取消");
    // The member face gives the first three entries, the name face the next two dismissals, and
    // the share face one dismissal by the dimmed area and then quit from its cancel button.
    EXPECT_EQ(recorder->calls,
              (std::vector<std::string>{"selected", "dismiss", "dismiss", "dismiss", "dismiss", "dismiss", "quit"}));
    const auto ids = eventIds();
    // One from the back button of the member face and one from the cancel button of the name face.
    // Taps on the dimmed area and the cancel button of the share face log nothing.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "1048"), 2);
}

TEST_F(MemberChooserTest, TheNameFaceSendsTheNameAsTypedAndRefusesOnlyNone) {
    // In typed, nullopt means the field is not touched at all, which is a different state from
    // text that was typed and erased.
    struct Case {
        const char* what;
        std::optional<std::string> typed;
        bool sent;
    };
    const Case cases[] = {
        {"untouched", std::nullopt, false},
        {"typed then erased", std::string(""), false},
        {"blanks", std::string("   "), true},
        {"odd characters", std::string("小&张=+😀 "), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the calls of the previous case, so a refused name can be checked as no call at
        // all.
        recorder->calls.clear();
        auto p = show(Face::Stranger);
        if (c.typed) {
            uitest::focus(*p->nameField());
            // The erased case types one letter and deletes it, which leaves the stored name as an
            // empty string instead of unset.
            uitest::type(*p->nameField(), c.typed->empty() ? "x" : *c.typed);
            if (c.typed->empty()) uitest::deleteBackward(*p->nameField());
        }
        tapButton(p->tableBackView(), "确定");
        if (c.sent) {
            EXPECT_EQ(recorder->calls, std::vector<std::string>{"stranger"});
            EXPECT_EQ(recorder->name, *c.typed);
        } else {
            EXPECT_TRUE(recorder->calls.empty());
            EXPECT_NE(uitest::find(*p, "请输入姓名哦"), nullptr);
        }
        p->removeFromSuperview();
    }
    const auto ids = eventIds();
    // All four cases count, the two refused ones included, because the event is logged before the
    // name is checked.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "1049"), 4);
}

TEST_F(MemberChooserTest, TheShareLineFollowsTheTicks) {
    EXPECT_EQ(PopUp::shareLine(100, 3), "总额：￥100.0 ／人均：￥33.3");
    // Zero people print a bare 0, while a zero total for two people below prints 0.0, since the
    // two lines use different formats.
    EXPECT_EQ(PopUp::shareLine(100, 0), "总额：￥100.0 ／人均：￥0");
    EXPECT_EQ(PopUp::shareLine(0, 2), "总额：￥0.0 ／人均：￥0.0");

    auto p = show(Face::Share, 100);
    EXPECT_EQ(p->devidenTitleLabel()->text(), "选择分摊球员（0）");
    EXPECT_EQ(p->devidenInfoLabel()->text(), "总额：￥100.0 ／人均：￥0");
    tapButton(p->tableBackView(), "去收款");
    // A refused tap must show the notice and leave the delegate uncalled.
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_NE(uitest::find(*p, "还没选择队员哦"), nullptr);
    advance(3);
    tick(*p, 0);
    tick(*p, 1);
    EXPECT_EQ(p->devidenTitleLabel()->text(), "选择分摊球员（2）");
    EXPECT_EQ(p->devidenInfoLabel()->text(), "总额：￥100.0 ／人均：￥50.0");
    tick(*p, 0);
    tick(*p, 1);
    // Unticking the last person brings back the line for nobody instead of dividing by zero.
    EXPECT_EQ(p->devidenInfoLabel()->text(), "总额：￥100.0 ／人均：￥0");
    tick(*p, 2);
    tapButton(p->tableBackView(), "去收款");
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"share"});
    // The two people ticked and unticked earlier must not turn up in what is sent.
    EXPECT_EQ(names(recorder->chosen), std::vector<std::string>{"赵强"});
}
