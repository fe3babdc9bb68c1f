#include "kivora/match/KivoraOtherMemberListPopView.h"

#include <gtest/gtest.h>

#include "kit/KitTestFixture.h"
#include "kivora/model/ModelMatchMember.h"
#include "kivora/model/ModelUser.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Make.h"
#include "ui/PopUpCancels.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/Window.h"

namespace {

using Members = KivoraOtherMemberListPopView::Members;

std::shared_ptr<ModelMatchMember> member(std::int64_t userId, const std::string& name) {
    auto m = std::make_shared<ModelMatchMember>();
    m->matchMemberId = m->matchMemberUserId = userId;
    m->usersMatchMemberUserInstance = std::make_shared<ModelUser>();
    m->usersMatchMemberUserInstance->usersId = userId;
    m->usersMatchMemberUserInstance->userName = name;
    return m;
}

struct Owner : KivoraOtherMemberListPoPViewProtocol {
    int closes = 0;
    void dismissOtherList() override { ++closes; }
};

class KivoraOtherMemberListPopViewTest : public kit::KitTestFixture {
protected:
    void SetUp() override {
        KitTestFixture::SetUp();
        list = std::make_shared<Members>(Members{member(31, "甲"), member(32, "乙"), member(31, "甲二")});
        view = KivoraOtherMemberListPopView::initCurrentMatchOtherMemberViewWith(list, 7, 501);
        owner = std::make_shared<Owner>();
        view->setOtherListDelegate(owner);
        view->layoutIfNeeded();
    }
    std::shared_ptr<Members> list;
    std::shared_ptr<KivoraOtherMemberListPopView> view;
    std::shared_ptr<Owner> owner;
};

TEST_F(KivoraOtherMemberListPopViewTest, LeavesTheTabBarFreeAndClosesFromButtonOrBeside) {
    const ui::Rect screen = ui::Screen::main().bounds();
    EXPECT_EQ(view->frame(), (ui::Rect{0, 0, screen.width(), screen.height() - 49}));
    EXPECT_EQ(view->tableViewBackView()->frame(), (ui::Rect{10, 20, screen.width() - 20, screen.height() - 129}));
    EXPECT_EQ(view->otherListTableView()->frame(), (ui::Rect{0, 55, screen.width() - 20, screen.height() - 239}));
    uitest::tapAt(*view, {100, 40});  // the title
    EXPECT_EQ(owner->closes, 0);
    uitest::tapAt(*view, {5, 5});
    uitest::tap(*view->closeButton());
    EXPECT_EQ(owner->closes, 2);
    EXPECT_EQ(view->superview(), nullptr);
    // Shown in a window, a cancel key closes it as its button does.
    auto window = ui::make<ui::Window>();
    window->makeKeyAndVisible();
    window->addSubview(view);
    EXPECT_TRUE(ui::PopUpCancels::cancelFrontmost());
    EXPECT_EQ(owner->closes, 3);
    view->removeFromSuperview();
    window->setHidden(true);
}

TEST_F(KivoraOtherMemberListPopViewTest, RemovingTakesTheFirstWithThatIdFromTheOwnersArray) {
    view->removeListMemberWithId(99);
    EXPECT_EQ(list->size(), 3u);
    view->removeListMemberWithId(31);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0]->usersMatchMemberUserInstance->userName, "乙");
    EXPECT_EQ((*list)[1]->usersMatchMemberUserInstance->userName, "甲二");
    EXPECT_EQ(view->otherListTableView()->numberOfRowsInSection(0), 2);
}

}  // namespace
