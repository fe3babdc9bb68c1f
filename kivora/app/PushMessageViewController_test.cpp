#include "kivora/app/PushMessageViewController.h"

#include <gtest/gtest.h>

#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kivora/app/PushMessageTableViewCell.h"
#include "kivora/app/PushMessageTestFixture.h"
#include "kivora/app/SecondaryPageViewController.h"
#include "kivora/app/dressesBookViewController.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelMessage.h"
#include "kivora/net/ListLoader.h"
#include "testing/UIDriver.h"
#include "testing/ListDriver.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"

using nlohmann::json;

class PushMessageViewControllerTest : public PushMessageTestFixture {
protected:
    std::shared_ptr<PushMessageViewController> open() {
        auto centre = ui::make<PushMessageViewController>();
        show(centre);
        return centre;
    }
    static std::shared_ptr<PushMessageTableViewCell> row(PushMessageViewController& centre, int r) {
        centre.messageTableView->layoutIfNeeded();
        return std::dynamic_pointer_cast<PushMessageTableViewCell>(
            centre.messageTableView->cellForRowAtIndexPath(ui::IndexPath::forRow(r, 0)));
    }
    struct Shown {
        std::string detail, time;
        bool badge;
        std::string badgeTitle;
    };
    static void expectRow(PushMessageViewController& centre, int r, const Shown& shown) {
        SCOPED_TRACE("row " + std::to_string(r));
        auto cell = row(centre, r);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->nameLabel().text(), pushMessageCategoryAt(r)->name);
        EXPECT_EQ(cell->iconImageView().image(), ui::Image::named(std::string(pushMessageCategoryAt(r)->icon)));
        EXPECT_NE(cell->iconImageView().image(), nullptr);
        EXPECT_EQ(cell->detaileLabel().text(), shown.detail);
        EXPECT_EQ(cell->timeLabel().text(), shown.time);
        EXPECT_EQ(!cell->messageNumButton().isHidden(), shown.badge);
        if (shown.badge) {
            EXPECT_EQ(cell->messageNumButton().currentTitle(), shown.badgeTitle);
        }
        EXPECT_TRUE(cell->redButton().isHidden());
    }
};

TEST_F(PushMessageViewControllerTest, OneReplyFillsTheFiveCategoriesWithCountsAndFirstMessages) {
    serveMessages(json::array({
        message(1, 3, 0, "申请一"), message(2, 2, 0, "不属于任何类"), message(3, 64, 1, "申请二"),
        message(4, 3, 0), message(5, 4, 0),
        message(6, 1, 1, "邀请"),  // a bucket of read messages: text, no badge
        message(7, 21, 0, "相关"), message(8, 33, 0),
        message(9, 68, 0, "团队"),
        message(10, 7, 0), message(11, 22, 0), message(12, 63, 0),
        message(13, 62, 1, "球队"), message(14, 41, 0),
    }));
    auto centre = open();

    EXPECT_EQ(centre->dataMarr->size(), 14u);
    const std::int32_t counts[] = {3, 0, 2, 1, 1};
    const std::size_t sizes[] = {4, 1, 2, 1, 2};
    const std::int64_t firstIds[] = {1, 6, 7, 9, 13};
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        EXPECT_EQ(centre->count(r), counts[r]);
        ASSERT_EQ(centre->bucket(r)->size(), sizes[r]);
        EXPECT_EQ(centre->bucket(r)->front()->messageId, firstIds[r]);
    }
    EXPECT_EQ(centre->joinNum, 3);
    EXPECT_EQ(centre->teamMessageNum, 1);
    expectRow(*centre, 0, {"申请一", "03月05日 10:30", true, "3"});
    expectRow(*centre, 1, {"邀请", "03月05日 10:30", false, ""});
    expectRow(*centre, 2, {"相关", "03月05日 10:30", true, "2"});
    expectRow(*centre, 3, {"团队", "03月05日 10:30", true, "1"});
    expectRow(*centre, 4, {"球队", "03月05日 10:30", true, "1"});
    EXPECT_FALSE(centre->refreshHeader()->isRefreshing());
    EXPECT_TRUE(widget::writeShot(window->rootViewController()->view(), "message_centre"));
}

TEST_F(PushMessageViewControllerTest, AMessageWithoutItsIdIsNoRow) {
    json missing = message(1, 3, 0, "无号");
    missing.erase("messageId");
    json zero = message(0, 3, 0, "零号");
    json text = message(1, 3, 0, "字号");
    text["messageId"] = "abc";
    json whole = message(1, 3, 0, "整号");
    whole["messageId"] = 8.0;
    serveMessages(json::array({missing, zero, text, whole, message(9, 3, 0, "九号")}));
    auto centre = open();
    ASSERT_EQ(centre->dataMarr->size(), 2u);
    EXPECT_EQ(centre->dataMarr->at(0)->messageId, 8);
    EXPECT_EQ(centre->dataMarr->at(1)->messageId, 9);
    EXPECT_EQ(centre->count(0), 2);
}

TEST_F(PushMessageViewControllerTest, ScreenSetUp) {
    serveMessages(json::array());
    auto centre = open();
    EXPECT_EQ(centre->title(), "消息");
    EXPECT_EQ(centre->messageTableView->numberOfRowsInSection(0), 5);
    EXPECT_EQ(centre->messageTableView->rectForRow(ui::IndexPath::forRow(4, 0)).size.height, 70);
    EXPECT_EQ(centre->messageTableView->separatorStyle(), ui::TableViewCellSeparatorStyle::None);
    auto events = kit::Services::standInAnalytics().events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, "1096");

    auto right = centre->navigationItem().rightBarButtonItem();
    ASSERT_NE(right, nullptr);
    ASSERT_TRUE(uitest::tapBarButton(*nav, *right));
    uitest::settle(1);
    EXPECT_NE(dynamic_cast<dressesBookViewController*>(nav->topViewController()), nullptr);
}

TEST_F(PushMessageViewControllerTest, AFailedLoadShowsTheCategoriesOnly) {
    server().route("GET", api("apis/message/getAll"), uitest::Reply::dropped());
    auto centre = open();
    ASSERT_EQ(requestsTo("apis/message/getAll").size(), 1u);
    EXPECT_TRUE(centre->dataMarr->empty());
    for (int r = 0; r < 5; ++r) expectRow(*centre, r, {"", "", false, ""});
    EXPECT_FALSE(centre->refreshHeader()->isRefreshing());
    // A category of a centre that never loaded tells the failure, not "no new messages".
    advance(3);  // the failure's toast goes
    ASSERT_TRUE(uitest::ListDriver::selectRow(*centre->messageTableView, ui::IndexPath::forRow(0, 0)));
    uitest::settle(1);
    auto* list = dynamic_cast<SecondaryPageViewController*>(nav->topViewController());
    ASSERT_NE(list, nullptr);
    list->messageTableView->layoutIfNeeded();
    EXPECT_TRUE(uitest::ListDriver::findCell(*list->messageTableView, centre->loader().failureText()));
    EXPECT_FALSE(uitest::ListDriver::findCell(*list->messageTableView, SecondaryPageViewController::kEmptyNotice));
}

TEST_F(PushMessageViewControllerTest, AFailedReloadKeepsTheCountsAndMessagesAndSaysWhy) {
    serveMessages(json::array({message(1, 3, 0, "申请"), message(2, 5, 0, "邀请")}));
    auto centre = open();
    expectRow(*centre, 0, {"申请", "03月05日 10:30", true, "1"});
    const auto bucket = centre->joinTeamMarr();
    const struct {
        const char* what;
        uitest::Reply reply;
        const char* text;
    } failures[] = {
        {"dropped", uitest::Reply::dropped(), nullptr},
        {"html 500", uitest::Reply::json("<html>500</html>", 500), nullptr},
        {"refused", uitest::Reply::json(R"({"status":-1,"msg":"请重新登录"})"), "请重新登录"},
        {"not a list", uitest::Reply::json(R"({"status":1,"datas":{}})"), ListLoader::kFailureText},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        server().route("GET", api("apis/message/getAll"), f.reply);
        centre->refreshHeader()->beginRefreshing();
        drain();
        EXPECT_FALSE(centre->refreshHeader()->isRefreshing());
        EXPECT_TRUE(centre->loader().failed());
        EXPECT_EQ(centre->joinNum, 1);
        EXPECT_EQ(centre->invitePlayerNum, 1);
        EXPECT_EQ(centre->dataMarr->size(), 2u);
        EXPECT_EQ(centre->joinTeamMarr(), bucket);
        expectRow(*centre, 0, {"申请", "03月05日 10:30", true, "1"});
        if (f.text) {
            EXPECT_TRUE(uitest::find(*centre->view(), f.text)) << f.text;
        }
        advance(3);
    }
    // A bad element is left out, not the reply.
    serveMessages(json::array({message(3, 3, 0, "新申请"), "x"}));
    centre->refreshHeader()->beginRefreshing();
    drain();
    expectRow(*centre, 0, {"新申请", "03月05日 10:30", true, "1"});
    EXPECT_EQ(centre->invitePlayerNum, 0);
    EXPECT_EQ(centre->joinTeamMarr(), bucket);
}

TEST_F(PushMessageViewControllerTest, ACategoryOpensOnTheSameBucketAndComingBackReloads) {
    server().route("POST", api("apis/message/delete"), uitest::Reply::json(R"({"status": 1})"));
    serveMessages(json::array({message(1, 3, 0, "旧申请"), message(2, 64, 0)}));
    auto centre = open();
    expectRow(*centre, 0, {"旧申请", "03月05日 10:30", true, "2"});
    expectRow(*centre, 1, {"", "", false, ""});

    ASSERT_TRUE(uitest::ListDriver::selectRow(*centre->messageTableView, ui::IndexPath::forRow(0, 0)));
    uitest::settle(1);
    auto* list = dynamic_cast<SecondaryPageViewController*>(nav->topViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->secondaryIndex, 0);
    EXPECT_EQ(list->dataMarr, centre->joinTeamMarr());

    // Deleting everything there empties the centre's bucket too, until the reload.
    list->messageTableView->layoutIfNeeded();
    ASSERT_TRUE(uitest::ListDriver::swipeToDelete(*list->messageTableView, ui::IndexPath::forRow(0, 0)));
    list->messageTableView->layoutIfNeeded();
    ASSERT_TRUE(uitest::ListDriver::swipeToDelete(*list->messageTableView, ui::IndexPath::forRow(0, 0)));
    EXPECT_TRUE(centre->joinTeamMarr()->empty());

    // Meanwhile the server has nothing left in row 0 and an unread invitation in row 1.
    serveMessages(json::array({message(3, 5, 0, "新邀请")}));
    ASSERT_TRUE(uitest::tapBarButton(*nav, *list->navigationItem().leftBarButtonItem()));
    uitest::settle(1);
    drain();
    EXPECT_EQ(requestsTo("apis/message/getAll").size(), 2u);
    EXPECT_EQ(centre->joinNum, 0);
    expectRow(*centre, 0, {"", "", false, ""});
    expectRow(*centre, 1, {"新邀请", "03月05日 10:30", true, "1"});
}
