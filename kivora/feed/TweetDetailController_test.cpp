#include "kivora/feed/TweetDetailController.h"

#include <gtest/gtest.h>

#include "kit/ImageCache.h"
#include "kit/ImageManager.h"
#include "kit/PhotoLibrary.h"
#include "kit/RefreshControl.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/feed/ImageTableView.h"
#include "kivora/feed/ImageViewCell.h"
#include "kivora/feed/PhotoCircleTesting.h"
#include "kivora/feed/textView.h"
#include "kivora/model/ModelAdvanceTweet.h"
#include "kivora/model/ModelTweetComment.h"
#include "kivora/player/PlayerViewController.h"
#include "testing/InputDriver.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TabBarController.h"
#include "ui/TextInput.h"

namespace {

constexpr const char* kList = "apis/tweetcomment/getAll";
constexpr const char* kAdd = "apis/tweetcomment/add";

class Notices : public TweetDetailControllerdelegte {
public:
    void SelectResh(bool selected) override { taps += selected ? 1 : 0; }
    int taps = 0;
};

class TweetDetailTest : public PhotoCircleFixture {
protected:
    // Both lists of the page share their path, so one reply serves as comments and praise records.
    void serveRecords(const nlohmann::json& records, std::int64_t total = 0) {
        server().route("GET", api(kList), uitest::Reply::json(page(records, total)));
    }
    static nlohmann::json records(int n, std::int64_t firstGood = 0, std::int64_t newest = 900) {
        auto list = nlohmann::json::array();
        for (int i = 0; i < n; ++i) list.push_back(record(newest - i, 200 + i, i == 0 ? firstGood : 1));
        return list;
    }
    std::shared_ptr<TweetDetailController> open(std::int64_t author = 108) {
        auto tweet = ModelAdvanceTweet::objectFromJSON(post(31, "进球了", "").dump());
        tweet->usersCreateUserInstance->usersId = author;
        auto detail = ui::make<TweetDetailController>();
        detail->setTweet(tweet);
        detail->delegte = notices;
        show(detail);
        return detail;
    }
    bool loaded(TweetDetailController& page, std::size_t lists) {
        return waitForRequests(kList, lists) && runUntil([&] { return !page.commentFooter()->isRefreshing(); }) &&
               (drain(), true);
    }
    // The two lists' requests, told apart by their type.
    std::vector<uitest::RecordedRequest> listRequests(const char* type) {
        std::vector<uitest::RecordedRequest> found;
        for (auto& r : requestsTo(kList))
            if (r.queryValue("type") == type) found.push_back(r);
        return found;
    }
    std::shared_ptr<Notices> notices = std::make_shared<Notices>();
};

TEST_F(TweetDetailTest, LoadsCommentsAndPraiseWithTwoRequests) {
    serveRecords(records(3), 3);
    auto page = open();
    ASSERT_TRUE(waitForRequests(kList, 2));
    auto comments = listRequests("0").at(0), praise = listRequests("1").at(0);
    EXPECT_EQ(comments.queryValue("type"), "0");
    EXPECT_EQ(comments.queryValue("start"), "2147483647");
    EXPECT_EQ(comments.queryValue("count"), "20");
    EXPECT_EQ(comments.queryValue("tweetId"), "31");
    EXPECT_EQ(comments.queryValue("userId"), "7");
    EXPECT_EQ(praise.queryValue("type"), "1");
    EXPECT_EQ(praise.queryValue("start"), "");
    ASSERT_TRUE(runUntil([&] { return page->likes && page->pinglunarray.size() == 3; }));
    EXPECT_EQ(page->like->text(), "3");

    page->commentFooter()->beginRefreshing();
    ASSERT_TRUE(waitForRequests(kList, 4));
    EXPECT_EQ(listRequests("0").at(1).queryValue("start"), "898") << "the last comment's id";
    ASSERT_TRUE(loaded(*page, 4));
}

TEST_F(TweetDetailTest, TheStripShowsTheLikersAfterRecordZero) {
    struct Case {
        int records;
        int rows;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {6, 5}, {7, 5}, {12, 5}};
    for (const auto& c : cases) {
        serveRecords(records(c.records));
        auto page = open();
        ASSERT_TRUE(runUntil([&] { return page->likes != nullptr; })) << c.records;
        EXPECT_EQ(page->imagetable->numberOfRowsInSection(0), c.rows) << c.records;
        ASSERT_TRUE(loaded(*page, requestsTo(kList).size()));
        uitest::pop(*nav);
        drain();
    }
}

TEST_F(TweetDetailTest, TheStripDrawsEachLikersPicture) {
    auto list = records(7, 1);
    std::vector<std::shared_ptr<ui::Image>> pictures;
    for (auto& r : list) {
        const auto writer = r["usersTweetCommentUserInstance"]["usersId"].get<std::int64_t>();
        const std::string path = "img/u/" + std::to_string(writer) + ".png";
        r["usersTweetCommentUserInstance"]["userImage"] = path;
        pictures.push_back(ui::Image::filled({40, 40}, ui::Color::rgb(static_cast<int>(writer % 256), 90, 160)));
        kit::ImageManager::shared().cache().store(pictures.back(), serverImageURL(path).value(), false);
    }
    serveRecords(list, 6);
    auto page = open();
    // Either list's reply ends the footer's refresh, so wait for the likers' own.
    ASSERT_TRUE(runUntil([&] { return page->likes != nullptr; }));
    ASSERT_TRUE(loaded(*page, 2));
    page->view()->layoutIfNeeded();
    auto cells = uitest::findAllOfType<ImageViewCell>(*page->imagetable);
    ASSERT_EQ(cells.size(), 5u);
    std::vector<std::shared_ptr<ui::Image>> shown;
    for (int row = 0; row < 5; ++row) {
        auto* cell = dynamic_cast<ImageViewCell*>(page->imagetable->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)).get());
        ASSERT_TRUE(cell) << row;
        // Turned upright inside the turned strip, inset by 7 on each side.
        const ui::Rect box = cell->imagevie->frame();
        EXPECT_NEAR(box.width(), cell->bounds().width() - 15, 1e-6) << row;
        EXPECT_NEAR(box.height(), cell->bounds().height() - 15, 1e-6) << row;
        EXPECT_NEAR(box.minX(), 7, 1e-6) << row;
        shown.push_back(cell->imagevie->image());
    }
    EXPECT_EQ(shown, std::vector(pictures.begin() + 1, pictures.begin() + 6)) << "the likers after record 0, in order";
    widget::writeShot(page->view(), "TweetDetailController-likers");
    kit::ImageManager::shared().cache().clearMemory();
}

TEST_F(TweetDetailTest, APraisedStateWithdrawsOnlyAfterTheRecordsReloaded) {
    serveRecords(records(7, 1), 6);
    server().route("POST", api(kAdd), uitest::Reply::json(R"({"status":0})"));
    auto page = open();
    ASSERT_TRUE(runUntil([&] { return page->likes != nullptr; }));
    ASSERT_TRUE(loaded(*page, 2));
    EXPECT_EQ(page->likesImage->image(), ui::Image::named(TweetDetailController::kLikeActive));
    EXPECT_TRUE(page->me.lock());
    widget::writeShot(page->view(), "TweetDetailController");

    uitest::tap(static_cast<ui::View&>(*page->likeButton));
    ASSERT_TRUE(waitForRequests(kAdd, 1, "POST"));
    auto add = requestsTo(kAdd)[0];
    EXPECT_EQ(add.formValue("tweetCommentContent"), "0");
    EXPECT_EQ(add.formValue("tweetCommentType"), "1");
    EXPECT_EQ(add.formValue("tweetId"), "31");
    EXPECT_EQ(add.formValue("tweetCommentUserId"), "7");
    EXPECT_EQ(notices->taps, 1);
    ASSERT_TRUE(loaded(*page, 4));
}

TEST_F(TweetDetailTest, TwoFastTapsBeforeTheReloadSendOneTwice) {
    serveRecords(records(3, 0));
    server().route("POST", api(kAdd), uitest::Reply::json(R"({"status":0})"));
    auto page = open();
    ASSERT_TRUE(loaded(*page, 2));
    EXPECT_EQ(page->likesImage->image(), ui::Image::named(TweetDetailController::kLikeNegative));
    uitest::tap(static_cast<ui::View&>(*page->likeButton));
    uitest::tap(static_cast<ui::View&>(*page->likeButton));
    ASSERT_TRUE(waitForRequests(kAdd, 2, "POST"));
    for (auto& r : requestsTo(kAdd)) EXPECT_EQ(r.formValue("tweetCommentContent"), "1");
    // Each add asks for the likers again and goes on with the comments after the last one shown,
    // never from the newest again. Whether the second add finds the first one's page still out
    // (and asks for none) depends on which reply comes first, so both counts are right.
    ASSERT_TRUE(runUntil([&] { return listRequests("1").size() == 3u && !page->loader().loading(); }));
    drain();
    const auto comments = listRequests("0");
    ASSERT_GE(comments.size(), 2u);
    EXPECT_LE(comments.size(), 3u);
    for (std::size_t i = 1; i < comments.size(); ++i) EXPECT_EQ(comments[i].queryValue("start"), "898");
}

TEST_F(TweetDetailTest, ACommentReloadsFromTheNewestAndAFailedOneComesBack) {
    serveRecords(records(20));
    auto page = open();
    ASSERT_TRUE(loaded(*page, 2));
    // A late likers' reply ends the footer's refresh, so it must be in before the load-more.
    ASSERT_TRUE(runUntil([&] { return page->pinglunarray.size() == 20u && page->likes != nullptr; }));
    page->commentFooter()->beginRefreshing();
    ASSERT_TRUE(loaded(*page, 4));
    ASSERT_TRUE(runUntil([&] { return page->pinglunarray.size() == 40u; }));

    server().route("POST", api(kAdd), uitest::Reply::json(R"({"status":0})"));
    auto& field = *page->messgeview->textfiled;
    const std::string longText = std::string(3000, 'a') + "😀&=+";
    ASSERT_TRUE(uitest::paste(field, longText));
    ASSERT_TRUE(uitest::pressReturn(field));
    EXPECT_EQ(field.text(), "");
    ASSERT_TRUE(waitForRequests(kAdd, 1, "POST"));
    EXPECT_EQ(requestsTo(kAdd)[0].formValue("tweetCommentContent"), longText);
    EXPECT_EQ(requestsTo(kAdd)[0].formValue("tweetCommentType"), "0");
    ASSERT_TRUE(loaded(*page, 6));
    EXPECT_EQ(listRequests("0").at(2).queryValue("start"), "2147483647");
    ASSERT_TRUE(runUntil([&] { return page->pinglunarray.size() == 20u && !page->isfasongxiaoxi; }));

    server().route("POST", api(kAdd), uitest::Reply::dropped());
    ASSERT_TRUE(uitest::paste(field, "好球"));
    ASSERT_EQ(field.text(), "好球");
    ASSERT_TRUE(uitest::pressReturn(field));
    EXPECT_EQ(field.text(), "");
    ASSERT_TRUE(waitForRequests(kAdd, 2, "POST"));
    ASSERT_TRUE(runUntil([&] { return field.text() == "好球"; })) << "the failed comment is typed again";

    // An empty field sends nothing.
    field.setText("");
    const auto adds = requestsTo(kAdd).size();
    EXPECT_FALSE(uitest::pressReturn(field)) << "the send key waits for text";
    page->shouldReturn(field);
    drain();
    EXPECT_EQ(requestsTo(kAdd).size(), adds);
}

// A praise add leaves the comments paged in and goes on after the last one; the likers come again.
TEST_F(TweetDetailTest, APraiseKeepsTheCommentsPagedInAndGoesOnAfterThem) {
    serveRecords(records(20));
    auto page = open();
    ASSERT_TRUE(loaded(*page, 2));
    ASSERT_TRUE(runUntil([&] { return page->pinglunarray.size() == 20u && page->likes != nullptr; }));
    serveRecords(records(20, 0, 880));
    page->commentFooter()->beginRefreshing();
    ASSERT_TRUE(loaded(*page, 4));
    ASSERT_TRUE(runUntil([&] { return page->pinglunarray.size() == 40u && !page->loader().loading(); }));

    serveRecords(records(20, 0, 860));
    server().route("POST", api(kAdd), uitest::Reply::json(R"({"status":0})"));
    uitest::tap(static_cast<ui::View&>(*page->likeButton));
    ASSERT_TRUE(waitForRequests(kAdd, 1, "POST"));
    EXPECT_EQ(requestsTo(kAdd)[0].formValue("tweetCommentType"), "1");
    ASSERT_TRUE(loaded(*page, 6));
    ASSERT_EQ(listRequests("0").size(), 3u);
    EXPECT_EQ(listRequests("0").at(2).queryValue("start"), "861") << "after the last comment held";
    EXPECT_EQ(listRequests("1").size(), 3u) << "the likers again";
    ASSERT_TRUE(runUntil([&] { return page->pinglunarray.size() == 60u && !page->loader().loading(); }));
    EXPECT_EQ(page->pinglunarray.front()->tweetCommentId, 900);
    EXPECT_EQ(page->pinglunarray.back()->tweetCommentId, 841);
}

TEST_F(TweetDetailTest, AReloadAfterACommentThatDoesNotReadKeepsTheComments) {
    serveRecords(records(20));
    server().route("POST", api(kAdd), uitest::Reply::json(R"({"status":0})"));
    auto page = open();
    ASSERT_TRUE(runUntil([&] { return page->pinglunarray.size() == 20u && page->likes; }));
    auto& field = *page->messgeview->textfiled;
    for (const char* bad : {"<html>502</html>", R"({"status":-1,"msg":"稍后"})", R"({"status":0,"datas":"x"})"}) {
        SCOPED_TRACE(bad);
        const int before = page->loader().replies();
        server().route("GET", api(kList), uitest::Reply::json(bad));
        ASSERT_TRUE(uitest::paste(field, "好球"));
        ASSERT_TRUE(uitest::pressReturn(field));
        ASSERT_TRUE(runUntil([&] { return page->loader().replies() > before; }));
        EXPECT_EQ(page->pinglunarray.size(), 20u);
        EXPECT_TRUE(page->loader().failed());
        advance(3);
    }
}

TEST_F(TweetDetailTest, APullUpWhileACommentPageIsOutAddsThatPageOnce) {
    serveRecords(records(20));
    auto page = open();
    ASSERT_TRUE(runUntil([&] { return page->pinglunarray.size() == 20u && page->likes; }));
    serveRecords(records(20, 0, 880));
    // The footer's own action runs after these: no reply can have been handled in between.
    page->commentFooter()->beginRefreshing();
    page->RushNewcoller();
    page->RushNewcoller();
    drain();
    ASSERT_TRUE(runUntil([&] { return !page->loader().loading() && !page->commentFooter()->isRefreshing(); }));
    ASSERT_TRUE(waitForRequests(kList, 4));
    EXPECT_EQ(listRequests("0").size(), 2u) << "one page asked";
    EXPECT_EQ(listRequests("0").at(1).queryValue("start"), "881");
    EXPECT_EQ(page->pinglunarray.size(), 40u);
}

TEST_F(TweetDetailTest, TheAuthorsOwnAvatarSwitchesToTheirTab) {
    serveRecords(records(1));
    auto mine = open(7);
    ASSERT_TRUE(loaded(*mine, 2));
    uitest::tap(static_cast<ui::View&>(*mine->iconbuten));
    drain();
    EXPECT_EQ(tabs->selectedIndex(), 3u);
    EXPECT_EQ(nav->topViewController(), mine.get());

    tabs->setSelectedIndex(0);
    uitest::pop(*nav);
    auto other = open(108);
    ASSERT_TRUE(loaded(*other, 4));
    uitest::tap(static_cast<ui::View&>(*other->iconbuten));
    ASSERT_TRUE(runUntil([&] { return dynamic_cast<PlayerViewController*>(nav->topViewController()); }));
    auto* player = dynamic_cast<PlayerViewController*>(nav->topViewController());
    EXPECT_EQ(player->userID, "108");
    EXPECT_TRUE(player->isSub);
}

TEST_F(TweetDetailTest, TheFullScreenPictureIsSquareUpTo1000PointsTall) {
    struct Case {
        double height;
        bool fullWidth;
    } cases[] = {{1000, false}, {1001, true}};
    serveRecords(records(1));
    for (const auto& c : cases) {
        auto page = open();
        ASSERT_TRUE(loaded(*page, requestsTo(kList).size()));
        page->picture->setImage(ui::Image::filled({300, c.height}, ui::Color::gray()));
        uitest::tap(static_cast<ui::View&>(*page->pictureButton));
        ASSERT_TRUE(page->zhegaiview && page->zhegaiview->superview());
        const double w = ui::Screen::main().bounds().width(), h = ui::Screen::main().bounds().height();
        const double expected = c.fullWidth ? h - 2 * (page->navigationBarHeight() + 20) : w;
        EXPECT_DOUBLE_EQ(page->imageview->frame().height(), expected) << c.height;
        EXPECT_DOUBLE_EQ(page->imageview->frame().width(), w);

        // The report prompt's 确定 neither saves nor closes.
        const auto saved = kit::PhotoLibrary::photos().size();
        uitest::tap(*page->toreportbutten);
        EXPECT_EQ(uitest::visibleAlertMessage(), TweetDetailController::kReportMessage);
        ASSERT_TRUE(uitest::pressAlertButton(TweetDetailController::kConfirm));
        drain();
        EXPECT_EQ(kit::PhotoLibrary::photos().size(), saved);
        EXPECT_TRUE(page->zhegaiview->superview());
        page->quxiaodatupian();
        advance(TweetDetailController::kOverlayFade + 0.1);
        EXPECT_FALSE(page->zhegaiview->superview());
        uitest::pop(*nav);
        drain();
    }
}

TEST_F(TweetDetailTest, TheKeyboardMovesThePageOnce) {
    serveRecords(records(1));
    auto page = open();
    ASSERT_TRUE(loaded(*page, 2));
    const ui::Rect before = page->view()->frame();
    ASSERT_TRUE(uitest::focus(*page->messgeview->textfiled));
    advance(1);
    const double keyboard = ui::TextInput::keyboardFrame().height();
    EXPECT_DOUBLE_EQ(page->view()->frame().minY(), before.minY() - keyboard) << "moved once, by the keyboard's height";
    EXPECT_EQ(kit::KeyboardManager::shared().movedView(), nullptr) << "the shared keyboard manager leaves it alone";
    EXPECT_DOUBLE_EQ(page->view()->transform().ty, -keyboard);
    uitest::tap(static_cast<ui::View&>(*page->messgeview->butten));
    advance(1);
    EXPECT_TRUE(page->view()->transform().isIdentity());
    EXPECT_EQ(page->view()->frame(), before);
}

}  // namespace
