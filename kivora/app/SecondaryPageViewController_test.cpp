/*
 * Drives the category list with simulated taps and swipes and checks the requests sent, the state
 * of the messages, and the screen or row that shows. openList turns JSON messages into models,
 * puts them in a fresh list's bucket and shows it; row then fetches the cell for a message. Tests
 * that loop over cases share one navigation controller, so each round ends by popping to the root
 * and draining before the next list opens. Server replies are routed per test where the answer
 * decides the outcome.
 */
#include "kivora/app/SecondaryPageViewController.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "kivora/web/AboutViewContrller.h"
#include "kivora/app/PushMessageTableViewCell.h"
#include "kivora/app/PushMessageTestFixture.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/dressroom/DressesViewController.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelMessage.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/team/ContactCapitainViewController.h"
#include "kivora/team/FindTeamViewController.h"
#include "testing/ListDriver.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

using nlohmann::json;

class SecondaryPageViewControllerTest : public PushMessageTestFixture {
protected:
    void SetUp() override {
        PushMessageTestFixture::SetUp();
        // Comes after the base SetUp because the address is built from the test server. It points
        // the product site there, so the "about us" case can check an address it knows.
        setenv("KIVORA_PRODUCT_SITE", (server().baseUrl() + "about/").c_str(), 1);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so the value must go or later tests would
        // see it.
        unsetenv("KIVORA_PRODUCT_SITE");
        PushMessageTestFixture::TearDown();
    }

    static std::shared_ptr<ModelMessage> model(const json& m) { return ModelMessage::objectFromJSON(m.dump()); }

    // Category and messages go in before show, since the view reads the index for its title when
    // it loads. The layout pass afterwards makes the table build its rows, which taps and cell
    // lookups need.
    std::shared_ptr<SecondaryPageViewController> openList(int category, const std::vector<json>& messages) {
        auto list = ui::make<SecondaryPageViewController>();
        list->secondaryIndex = category;
        for (const auto& m : messages) list->dataMarr->push_back(model(m));
        show(list);
        list->messageTableView->layoutIfNeeded();
        return list;
    }
    // Lays out first, so a reload just before is already visible in the cell. The result is null
    // when the row holds another kind of cell, such as the notice row.
    static std::shared_ptr<PushMessageTableViewCell> row(SecondaryPageViewController& list, int r) {
        list.messageTableView->layoutIfNeeded();
        return std::dynamic_pointer_cast<PushMessageTableViewCell>(
            list.messageTableView->cellForRowAtIndexPath(ui::IndexPath::forRow(r, 0)));
    }
};

namespace {

// The ids differ from each other and from the sender and receiver ids, so a page filled from the
// wrong field fails: 31 can only be the team, 41 only the match.
const json kContent = {{"msg", "来看看"}, {"teamId", 31}, {"matchId", 41}, {"fromUserName", "老王"},
                       {"addition", "想加入"}, {"redirectUrl", "pages/tweet?id=8"}};

template <class T>
T* as(ui::ViewController* c) {
    return dynamic_cast<T*>(c);
}

struct RouteCase {
    const char* name;
    int category;
    std::int64_t type;
    std::int64_t state;
    bool marked;  // a read call is sent and the message is read afterwards
    // Checks the screen on top after the tap; nullptr when the list must stay.
    std::function<void(ui::ViewController*, const std::string& base)> opened;
};

// Message 1 of each case: fromId 501, toId 901, content kContent.
void joinAnswer(ui::ViewController* top, bool isSub, std::int32_t reasonShown) {
    // A failed ASSERT leaves only this helper, not the calling test. That is enough to keep the
    // lines below from using a null page, and the loop goes on with the next case.
    auto* p = as<PlayerViewController>(top);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->userID, "501");
    EXPECT_EQ(p->messsageTeamId, "901");
    EXPECT_EQ(p->isSub, isSub);
    EXPECT_EQ(p->additionStr, "想加入");
    EXPECT_EQ(p->isReadReason, reasonShown);
    EXPECT_EQ(p->isfromeMessage, "addAgree");
    EXPECT_EQ(p->sourceVC, 2);
}

// The id is passed in because it has two sources: 31 comes from the message content, while type 62
// uses the sender, 501.
void team(ui::ViewController* top, const std::string& id, std::int32_t sourceVC) {
    auto* t = as<FindTeamViewController>(top);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->teamID, id);
    EXPECT_EQ(t->sourceVC, sourceVC);
}

void hub(ui::ViewController* top, std::int32_t type) {
    auto* h = as<DressesViewController>(top);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(h->match, nullptr);
    EXPECT_EQ(h->match->matchId, 41);
    EXPECT_EQ(h->dressRoomType, type);
    EXPECT_TRUE(h->hidesBottomBarWhenPushed());
}

void web(ui::ViewController* top, const std::string& addressPrefix, const std::string& title) {
    auto* w = as<AboutViewContrller>(top);
    ASSERT_NE(w, nullptr);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. What follows the prefix is left open, and the full address is printed on failure.
    EXPECT_EQ(w->openUrl.rfind(addressPrefix, 0), 0u) << w->openUrl;
    EXPECT_EQ(w->navigationItem().title(), title);
}

}  // namespace

// Covers each type in the route table, plus a known type under the wrong category and an unknown
// one; those last two must neither mark nor open. States 0 and 1 are both tried for join answers,
// as the page gets the state from before the tap.
TEST_F(SecondaryPageViewControllerTest, ATapOpensWhatTheMessageIsAbout) {
    const std::vector<RouteCase> cases{
        {"join request, first time", 0, 64, 0, true, [](auto* top, auto&) { joinAnswer(top, false, 0); }},
        {"join request, again", 0, 64, 1, false, [](auto* top, auto&) { joinAnswer(top, false, 1); }},
        {"team answered 3", 0, 3, 0, true, [](auto* top, auto&) { team(top, "31", 0); }},
        {"team answered 4", 0, 4, 0, true, [](auto* top, auto&) { team(top, "31", 0); }},
        {"invitation", 1, 1, 0, true, [](auto* top, auto&) { team(top, "31", 2); }},
        {"invitation answer 5", 1, 5, 0, true, [](auto* top, auto&) { joinAnswer(top, true, 0); }},
        {"invitation answer 6", 1, 6, 1, false, [](auto* top, auto&) { joinAnswer(top, true, 1); }},
        {"chat request 33", 2, 33, 0, true,
         [](auto* top, auto&) {
             auto* p = as<PlayerViewController>(top);
             ASSERT_NE(p, nullptr);
             EXPECT_EQ(p->userID, "501");
             EXPECT_EQ(p->messsageTeamId, "901");
             EXPECT_TRUE(p->isSub);
             EXPECT_EQ(p->chartName, "老王");
             EXPECT_EQ(p->isfromeMessage, "addChart");
             EXPECT_EQ(p->sourceVC, 2);
         }},
        {"chat request 34", 2, 34, 0, true, [](auto* top, auto&) { ASSERT_NE(as<PlayerViewController>(top), nullptr); }},
        {"post page", 2, 32, 0, true,
         [](auto* top, auto& base) { web(top, base + "vantor_api/pages/tweet?id=8&api=v2", "动态"); }},
        {"chat", 2, 31, 0, true,
         [](auto* top, auto&) {
             auto* c = as<ContactCapitainViewController>(top);
             ASSERT_NE(c, nullptr);
             EXPECT_EQ(c->capitainID, 501);
             EXPECT_EQ(c->capitainName, "老王");
             EXPECT_TRUE(c->isShowRightButton);
         }},
        {"notice 21 stays unread", 2, 21, 0, false, nullptr},
        {"about us", 3, 68, 0, true, [](auto* top, auto& base) { web(top, base + "about/", "关于我们"); }},
        {"current match 41", 4, 41, 0, true, [](auto* top, auto&) { hub(top, 1); }},
        {"current match 43", 4, 43, 0, true, [](auto* top, auto&) { hub(top, 1); }},
        {"past match 42", 4, 42, 0, true, [](auto* top, auto&) { hub(top, 0); }},
        {"team notice 44 only read", 4, 44, 0, true, nullptr},
        {"sending team 62", 4, 62, 0, true, [](auto* top, auto&) { team(top, "501", 4); }},
        {"type of another category", 0, 1, 0, false, nullptr},
        {"unknown type", 4, 63, 0, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with no recorded requests, so the count of read calls below belongs to
        // this tap alone.
        server().clear();
        auto list = openList(c.category, {message(1, c.type, c.state, "标题", kContent)});
        ASSERT_TRUE(uitest::ListDriver::selectRow(*list->messageTableView, ui::IndexPath::forRow(0, 0)));
        uitest::settle(1);

        auto marks = requestsTo("apis/message/readMessage");
        if (c.marked) {
            ASSERT_EQ(marks.size(), 1u);
            EXPECT_EQ(marks[0].queryValue("messageId"), "1");
            EXPECT_EQ(marks[0].queryValue("messageState"), "1");
        } else {
            EXPECT_TRUE(marks.empty());
        }
        // An unmarked message keeps the state it came with: notice 21 stays 0, the repeated join
        // request stays 1.
        EXPECT_EQ(list->dataMarr->front()->messageState, c.marked ? 1 : c.state);
        if (c.opened) {
            // Checked before the page itself, so a tap that opened nothing is reported as such and
            // not only as a page of the wrong type.
            EXPECT_NE(nav->topViewController(), list.get());
            c.opened(nav->topViewController(), server().baseUrl());
        } else {
            EXPECT_EQ(nav->topViewController(), list.get());
            // The row shows its unread dot exactly while the message is unread.
            EXPECT_EQ(row(*list, 0)->redButton().isHidden(), list->dataMarr->front()->messageState != 0);
        }
        nav->popToRootViewController(false);
        drain();
    }
}

// Taps the real bar button, so its action is tested along with the call. Only status 1 counts as
// agreement: a refusal and a reply that is not JSON both leave the messages unread, though the ids
// were sent.
TEST_F(SecondaryPageViewControllerTest, ReadAllSendsTheIdsAndMarksOnlyWhenTheServerAgrees) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> ids;
        const char* reply;
        const char* sent;  // nullptr: no request
        bool read;
    } cases[] = {
        {"three", {12, 15, 20}, R"({"status": 1})", "12,15,20", true},
        {"one, no comma", {12}, R"({"status": 1})", "12", true},
        {"refused", {12, 15}, R"({"status": 0, "msg": "失败"})", "12,15", false},
        {"unreadable reply", {12}, "<html>", "12", false},
        {"empty list", {}, R"({"status": 1})", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().clear();
        server().route("POST", api("apis/message/batchRead"), uitest::Reply::json(c.reply));
        std::vector<json> messages;
        // All start unread, so a state of 1 afterwards can only come from reading all.
        for (auto id : c.ids) messages.push_back(message(id, 41, 0));
        auto list = openList(4, messages);

        auto button = list->navigationItem().rightBarButtonItem();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(uitest::tapBarButton(*nav, *button));
        auto sent = requestsTo("apis/message/batchRead");
        // An empty list must return before the request, even though the server would have agreed.
        if (!c.sent) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].formValue("ids"), c.sent);
        }
        for (std::size_t i = 0; i < c.ids.size(); ++i) {
            // State and dot are checked together: the state shows the model changed, the dot shows
            // the table was redrawn from it.
            EXPECT_EQ((*list->dataMarr)[i]->messageState, c.read ? 1 : 0);
            EXPECT_EQ(row(*list, static_cast<int>(i))->redButton().isHidden(), c.read);
        }
        nav->popToRootViewController(false);
        drain();
    }
}

// First the server refuses, then it agrees. The same swipe on row 1 runs against both answers, so
// the only difference is the reply.
TEST_F(SecondaryPageViewControllerTest, SwipeDeletesOnlyWhatTheServerDeleted) {
    server().route("POST", api("apis/message/delete"), uitest::Reply::json(R"({"status": 0, "msg": "删除失败"})"));
    auto list = openList(0, {message(12, 3, 0, "一"), message(15, 4, 1, "二")});
    // The list works on the bucket it was given, so holding that pointer shows the removal as the
    // owner of the bucket would see it.
    auto bucket = list->dataMarr;

    // The swipe itself succeeds even when the server refuses; only the bucket size tells that
    // nothing was deleted.
    ASSERT_TRUE(uitest::ListDriver::swipeToDelete(*list->messageTableView, ui::IndexPath::forRow(1, 0)));
    auto sent = requestsTo("apis/message/delete");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].formValue("ids"), "15");
    EXPECT_TRUE(widget::writeShot(window->rootViewController()->view(), "message_list_delete"));
    EXPECT_EQ(bucket->size(), 2u);

    // Takes the place of the refusal for the same path, so the next swipe goes through.
    server().route("POST", api("apis/message/delete"), uitest::Reply::json(R"({"status": 1})"));
    list->messageTableView->layoutIfNeeded();
    ASSERT_TRUE(uitest::ListDriver::swipeToDelete(*list->messageTableView, ui::IndexPath::forRow(1, 0)));
    ASSERT_EQ(bucket->size(), 1u);
    // Message 12 remains, which proves that row 1 was removed and not simply the first entry.
    EXPECT_EQ(bucket->front()->messageId, 12);
    list->messageTableView->layoutIfNeeded();
    ASSERT_TRUE(uitest::ListDriver::swipeToDelete(*list->messageTableView, ui::IndexPath::forRow(0, 0)));
    // Three delete calls have been sent by now, so the last one is the one to read.
    EXPECT_EQ(requestsTo("apis/message/delete").back().formValue("ids"), "12");
    EXPECT_TRUE(bucket->empty());

    // The last deletion leaves the empty row.
    EXPECT_EQ(list->messageTableView->numberOfRowsInSection(0), 1);
    list->messageTableView->layoutIfNeeded();
    EXPECT_NE(std::dynamic_pointer_cast<NodataTableViewCell>(
                  list->messageTableView->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))),
              nullptr);
}

TEST_F(SecondaryPageViewControllerTest, AnEmptyCategoryShowsOneRowThatDoesNothing) {
    auto list = openList(2, {});
    auto& table = *list->messageTableView;
    ASSERT_EQ(table.numberOfRowsInSection(0), 1);
    // The height of the notice row, not the 70 of a message row.
    EXPECT_EQ(table.rectForRow(ui::IndexPath::forRow(0, 0)).size.height, 129);
    auto cell = std::dynamic_pointer_cast<NodataTableViewCell>(table.cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->noticeLabel().text(), "没有您的新消息！");
    EXPECT_TRUE(cell->weChatBtn().isHidden());
    EXPECT_TRUE(cell->qqBtn().isHidden());

    // The result is not asserted, because what counts is the effect: there is no message behind
    // row 0, so no screen opens.
    uitest::ListDriver::selectRow(table, ui::IndexPath::forRow(0, 0));
    uitest::settle(1);
    EXPECT_EQ(nav->topViewController(), list.get());
    // The table must refuse the swipe, as canEditRow finds no message for this row.
    EXPECT_FALSE(uitest::ListDriver::swipeRow(table, ui::IndexPath::forRow(0, 0)));
    // Covers the whole test: showing the list, tapping and swiping all stay off the network.
    EXPECT_TRUE(server().requests().empty());
}

TEST_F(SecondaryPageViewControllerTest, TitleAndReadAllButtonFollowTheCategory) {
    const char* titles[] = {"入队申请", "邀请加盟", "与我相关", "凯沃团队", "球队事务"};
    for (int category = 0; category < 5; ++category) {
        auto list = openList(category, {});
        EXPECT_EQ(list->title(), titles[category]);
        nav->popToRootViewController(false);
        drain();
    }
    // 7 lies outside the five categories. The title stays empty, yet the button is still there,
    // since it doesn't depend on the category.
    auto list = openList(7, {});
    EXPECT_EQ(list->title(), "");
    auto item = list->navigationItem().rightBarButtonItem();
    ASSERT_NE(item, nullptr);
    auto* button = dynamic_cast<ui::Button*>(item->customView().get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->currentTitle(), "忽略未读");
    EXPECT_EQ(button->frame().size.width, 80);
    // The same formula as the screen uses, so the check holds for any screen width; at 320 it
    // gives 17.
    EXPECT_DOUBLE_EQ(button->titleLabel()->font().pointSize(), ui::Screen::main().bounds().size.width * 17 / 320);
}

TEST_F(SecondaryPageViewControllerTest, RowsShowEachMessageByItsCategory) {
    json noContent = message(3, 44, 1, "通知");
    // Content that can't be parsed must leave the detail line empty and still show the row with
    // its title.
    noContent["messageContent"] = "not json";
    // Name and picture depend on category and type: in category 4, type 44 shows its own title and
    // a fixed image, while type 62 shows the category name in place of the title and the
    // placeholder. The dot follows the state alone.
    struct Case {
        int category;
        json message;
        std::string name, detail;
        const char* image;  // a fixed image, or nullptr for the server picture's placeholder
        bool dot;
    } cases[] = {
        {0, message(1, 3, 0, "申请", kContent), "申请", "来看看", nullptr, true},
        {3, message(2, 68, 1, "团队", kContent), "团队", "来看看", "news_kivora_bg@2x", false},
        {4, noContent, "通知", "", "noticeLogo", false},
        {4, message(4, 62, 0, "某队", kContent), "球队事务", "来看看", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = openList(c.category, {c.message});
        auto cell = row(*list, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->nameLabel().text(), c.name);
        EXPECT_EQ(cell->detaileLabel().text(), c.detail);
        // One expected time serves all cases because none of them sets its own.
        EXPECT_EQ(cell->timeLabel().text(), "03月05日 10:30");
        auto expected = ui::Image::named(c.image ? c.image : PushMessageTableViewCell::kPlaceholderImage);
        // Without this check a missing image would be null on both sides and the comparison below
        // could pass for nothing.
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(cell->iconImageView().image(), expected);
        EXPECT_EQ(!cell->redButton().isHidden(), c.dot);
        // Hidden for read and unread messages alike, so in this list the dot is the only unread
        // sign checked.
        EXPECT_TRUE(cell->messageNumButton().isHidden());
        nav->popToRootViewController(false);
        drain();
    }
}
