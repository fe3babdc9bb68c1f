/*
 * Runs the photo circle page against a local test server and checks the requests it sends and what
 * it then shows. A test routes canned replies, opens the page in the fixture's window, drives it
 * by taps, refresh controls or direct calls, and waits on a condition before asserting. The usual
 * order is route, open, wait for the request by number, then wait until the page is idle. Retry
 * waits are stepped with advance(), so a test decides when a retry falls due. Later cases cover
 * late and unreadable replies, the camera and album flow, and sharing a row.
 */
#include "kivora/feed/TweetBase3.h"

#include <gtest/gtest.h>

#include "kit/PhotoLibrary.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kit/StandInShare.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/feed/PhotoCircleStyle.h"
#include "kivora/feed/PhotoCircleTesting.h"
#include "kivora/feed/TweetCell3.h"
#include "kivora/feed/TweetCell4.h"
#include "kivora/model/ModelAdvanceTweet.h"
#include "testing/InputDriver.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/SegmentedControl.h"

namespace {

// Spelled out instead of read from TweetBase3::kPath, so a changed path in the page shows up here
// as requests that no longer match.
constexpr const char* kPath = "apis/tweet/getAll";

// Adds the page's own helpers to the shared fixture, which supplies the server, window, navigation
// stack, clock stepping and post builders.
class TweetBase3Test : public PhotoCircleFixture {
protected:
    // Wraps the posts in a full reply body. A later call replaces the answer for requests still to
    // come, while one already received keeps the reply and delay it was given, which the overlap
    // test below relies on.
    void servePosts(const nlohmann::json& datas, std::chrono::milliseconds delay = {}) {
        auto reply = uitest::Reply::json(page(datas));
        reply.delay = delay;
        server().route("GET", api(kPath), reply);
    }
    // The returned pointer is an owner besides the navigation stack, so a test about the page's
    // release must reset it as well as pop the page.
    std::shared_ptr<TweetBase3> open() {
        auto page = ui::make<TweetBase3>();
        show(page);
        return page;
    }
    // The grid's or the list's request under way has been answered.
    bool settled(TweetBase3& page) {
        // Both loading flags must be down and the switch enabled again. An idle page that has not
        // begun a load reads the same, so where a particular request matters, wait for it by
        // number first.
        return runUntil([&] { return !page.isxialashuxin && !page.shanglajiazai && page.segetcoller->isEnabled(); });
    }
    // A finger on a segment of the switch.
    void tapSegment(TweetBase3& page, int index) {
        // The rectangle is converted to window coordinates because the tap is sent to the window.
        // Each segment takes half the width: at width 200, index 1 gives 200 * 1.5 / 2 = 150, the
        // middle of the right half.
        const ui::Rect r = page.segetcoller->convertRectTo(page.segetcoller->bounds(), nullptr);
        uitest::tapAt(*window, {r.minX() + r.width() * (index + 0.5) / 2, r.midY()});
        drain();
    }
    // Counts from 0, so startOf(1) is the second request. Wait for that request before calling, as
    // at() needs it to be there.
    std::string startOf(std::size_t i) { return requestsTo(kPath).at(i).queryValue("start"); }
};

TEST_F(TweetBase3Test, GridAndListPageByCursor) {
    // The 20 posts run from id 120 down to 101, which makes 101 the cursor for the page after
    // them.
    servePosts(posts(120, 20));
    auto page = open();
    ASSERT_TRUE(waitForRequests(kPath, 1));
    ASSERT_TRUE(settled(*page));
    auto first = requestsTo(kPath)[0];
    EXPECT_EQ(first.queryValue("start"), "2147483647");
    EXPECT_EQ(first.queryValue("count"), "20");
    // Both lists ask the same path and differ in userId: empty for the grid, filled for the
    // followed list.
    EXPECT_EQ(first.queryValue("userId"), "");
    EXPECT_EQ(page->collection->numberOfItemsInSection(0), 20);
    widget::writeShot(page->view(), "TweetBase3-grid");

    page->gridFooter()->beginRefreshing();
    ASSERT_TRUE(waitForRequests(kPath, 2));
    ASSERT_TRUE(settled(*page));
    EXPECT_EQ(startOf(1), "101") << "the last post's id";
    // The route still serves ids 120 to 101, so the second page repeats the first. 20 + 20 = 40
    // shows that load-more appends without dropping duplicates.
    EXPECT_EQ(page->samecityarray().size(), 40u);

    tapSegment(*page, 1);
    ASSERT_TRUE(waitForRequests(kPath, 3));
    ASSERT_TRUE(settled(*page));
    auto list = requestsTo(kPath)[2];
    EXPECT_EQ(list.queryValue("start"), "2147483647") << "the switch emptied the posts";
    EXPECT_EQ(list.queryValue("userId"), "7");
    EXPECT_TRUE(page->collection->isHidden());
    EXPECT_FALSE(page->tableview->isHidden());
    EXPECT_EQ(page->tableview->numberOfRowsInSection(0), 20);
    widget::writeShot(page->view(), "TweetBase3-list");
    page->listFooter()->beginRefreshing();
    ASSERT_TRUE(waitForRequests(kPath, 4));
    // The list takes its cursor from the same shared array, now refilled with its own 20 posts, so
    // it too continues from 101.
    EXPECT_EQ(startOf(3), "101");
    EXPECT_EQ(requestsTo(kPath)[3].queryValue("userId"), "7");
    ASSERT_TRUE(settled(*page));
}

TEST_F(TweetBase3Test, BothCardsMarkTheirCountsWithTheirIcons) {
    auto tweet = std::make_shared<ModelAdvanceTweet>();
    tweet->likeCount = 12;
    tweet->commentCount = 3;
    auto grid = TweetCell3::fromInterfaceFile();
    grid->setFrame({0, 0, 150, 210});
    grid->GiveMessage(tweet);
    auto row = TweetCell4::fromInterfaceFile();
    // The cells are built outside any page, so they need a frame here and a layout pass below
    // before their icon and label positions mean anything.
    row->setFrame({0, 0, 375, TweetCell4::kHeight});
    row->getmessagefromtableview(tweet);
    grid->layoutIfNeeded();
    row->layoutIfNeeded();
    // Raw pointers are enough, since grid and row own these views and outlive the table.
    const struct {
        ui::ImageView* icon;
        ui::Label* count;
        const char* image;
        const char* text;
    } marks[] = {{grid->zanIcon.get(), grid->zan.get(), photocircle::kPraiseIcon, "12"},
                 {grid->commentsIcon.get(), grid->comments.get(), photocircle::kCommentIcon, "3"},
                 {row->zanIcon.get(), row->zandegeshu.get(), photocircle::kPraiseIcon, "12"},
                 {row->commentsIcon.get(), row->pinglungeshu.get(), photocircle::kCommentIcon, "3"}};
    for (const auto& m : marks) {
        SCOPED_TRACE(m.image);
        ASSERT_TRUE(m.icon && m.count);
        ASSERT_TRUE(m.icon->image());
        // Compares the image objects themselves, not their pixels, so it relies on named() handing
        // back the same object for the same name.
        EXPECT_EQ(m.icon->image().get(), ui::Image::named(m.image).get());
        EXPECT_EQ(m.count->text(), m.text);
        EXPECT_GT(m.icon->frame().width(), 0);
        EXPECT_LE(m.icon->frame().maxX(), m.count->frame().x());  // in front of the count, not over it
        EXPECT_NEAR(m.icon->frame().midY(), m.count->frame().midY(), 0.5);
    }
}

TEST_F(TweetBase3Test, LoadMoreOnEmptyListsSendsTheirOwnStart) {
    servePosts(nlohmann::json::array());
    auto page = open();
    ASSERT_TRUE(waitForRequests(kPath, 1));
    ASSERT_TRUE(settled(*page));
    page->gridFooter()->beginRefreshing();
    ASSERT_TRUE(waitForRequests(kPath, 2));
    // With no last post to take an id from, the grid's load-more sends 0 while the list's sends
    // kNewest. Code shared between the two must keep this difference.
    EXPECT_EQ(startOf(1), "0");
    ASSERT_TRUE(settled(*page));

    tapSegment(*page, 1);
    ASSERT_TRUE(waitForRequests(kPath, 3));
    ASSERT_TRUE(settled(*page));
    page->listFooter()->beginRefreshing();
    ASSERT_TRUE(waitForRequests(kPath, 4));
    EXPECT_EQ(startOf(3), "2147483647");
    ASSERT_TRUE(settled(*page));
}

// A server that is down, or answers 500, is asked again a few times, each after a longer wait;
// then the grid says it failed, its spinner stops and the switch is free, and a pull-down asks again.
TEST_F(TweetBase3Test, AFailingGridRequestIsAskedAgainAFewTimesThenFails) {
    // One round gets no answer at all, the other an answer with status 500; both must follow the
    // same retry path.
    for (const auto& failing : {uitest::Reply::dropped(), uitest::Reply::json("", 500)}) {
        SCOPED_TRACE(failing.status);
        // Starts the request count afresh, so the second round can number its requests from 1
        // again.
        server().clear();
        server().route("GET", api(kPath), failing);
        auto page = open();
        ASSERT_TRUE(waitForRequests(kPath, 1));
        double wait = TweetBase3::kRetryDelay;
        // The waits are 0.5, 1 and 2 seconds. The count of failures is awaited before the clock
        // moves, so the step is measured from a failure the page has already handled.
        for (int failed = 1; failed <= TweetBase3::kRetries; ++failed, wait *= 2) {
            ASSERT_TRUE(runUntil([&] { return page->gridFailures() == failed; })) << failed;
            // Between tries the load still counts as under way: the spinner turns and the switch
            // stays locked until the last try fails.
            EXPECT_TRUE(page->gridHeader()->isRefreshing());
            EXPECT_FALSE(page->segetcoller->isEnabled());
            // Stops 0.05 short of the due time. After the second failure the wait is 1 second, so
            // at 0.95 there must still be two requests; the remaining 0.05 brings the third.
            advance(wait - 0.05);
            EXPECT_EQ(requestsTo(kPath).size(), static_cast<std::size_t>(failed)) << "asked again too soon";
            advance(0.05);
            ASSERT_TRUE(waitForRequests(kPath, failed + 1)) << failed;
        }
        ASSERT_TRUE(runUntil([&] { return page->gridLoader().failed(); }));
        EXPECT_FALSE(page->gridHeader()->isRefreshing());
        EXPECT_TRUE(page->segetcoller->isEnabled());
        EXPECT_TRUE(page->gridLoader().showsFailureFace());
        EXPECT_TRUE(uitest::find(*page->view(), ListLoader::kFailureText));
        // Far beyond the 4 seconds a further doubling would give, so an extra retry would have
        // come due by now.
        advance(60);
        // The first request plus three retries makes 4.
        const std::size_t asked = TweetBase3::kRetries + 1;
        EXPECT_FALSE(runUntil([&] { return requestsTo(kPath).size() > asked; }, 0.2)) << "asked again after failing";

        servePosts(posts(50, 3));
        page->gridHeader()->beginRefreshing();
        ASSERT_TRUE(settled(*page));
        EXPECT_EQ(page->samecityarray().size(), 3u);
        EXPECT_FALSE(page->gridLoader().failed());
        uitest::pop(*nav);
        drain();
        advance(5);
    }
}

TEST_F(TweetBase3Test, AFailingGridRequestIsNotSentAgainOnceThePageGoes) {
    server().route("GET", api(kPath), uitest::Reply::dropped());
    auto page = open();
    ASSERT_TRUE(waitForRequests(kPath, 1));
    // A second request proves that the retry cycle is running before the page is taken away.
    ASSERT_TRUE(advanceUntil([&] { return requestsTo(kPath).size() >= 2; }));

    uitest::pop(*nav);
    std::weak_ptr<TweetBase3> gone = page;
    // Drops the test's own reference. If a pending retry or request held the page strongly, the
    // weak pointer would not expire.
    page.reset();
    ASSERT_TRUE(runUntil([&] { return gone.expired(); }));
    // A request still under way when the page went may yet arrive; after it nothing more is sent.
    server().waitForRequests(requestsTo(kPath).size() + 1, std::chrono::milliseconds(200));
    drain();
    // Taken after any late arrival, so the check below counts new sends alone.
    const auto sent = requestsTo(kPath).size();
    // Four steps of 0.5 make 2 seconds, enough to pass the 1 second wait that follows a second
    // failure.
    for (int i = 0; i < 4; ++i) advance(TweetBase3::kRetryDelay);
    EXPECT_FALSE(server().waitForRequests(sent + 1, std::chrono::milliseconds(200)));
}

TEST_F(TweetBase3Test, AFailedListRequestEndsItsControlAndFreesTheSwitch) {
    servePosts(posts(50, 3));
    auto page = open();
    ASSERT_TRUE(settled(*page));
    server().route("GET", api(kPath), uitest::Reply::json("", 500));
    tapSegment(*page, 1);
    ASSERT_TRUE(waitForRequests(kPath, 2));
    // The clock is not stepped here: unlike the grid, the list gives up on its first failed
    // request.
    ASSERT_TRUE(settled(*page));
    EXPECT_FALSE(page->listHeader()->isRefreshing());
    EXPECT_TRUE(page->segetcoller->isEnabled());
    // The switch emptied the grid's three posts, and the failed load put nothing in their place.
    EXPECT_EQ(page->samecityarray().size(), 0u);
}

TEST_F(TweetBase3Test, AReplyAfterAPraiseNoticeStillEndsItsControl) {
    // The delay keeps the reply on its way while SelectResh() is called, so the notice lands in
    // the middle of a load.
    servePosts(posts(50, 3), std::chrono::milliseconds(150));
    auto page = open();
    ASSERT_TRUE(waitForRequests(kPath, 1));
    page->SelectResh(true);
    EXPECT_TRUE(page->iszan);
    ASSERT_TRUE(settled(*page));
    EXPECT_FALSE(page->gridHeader()->isRefreshing());
    EXPECT_EQ(page->samecityarray().size(), 3u);
}

TEST_F(TweetBase3Test, TheSwitchIgnoresTapsWhileTheListLoadsAndThePostsStayUntilTheReply) {
    servePosts(posts(50, 20));
    auto page = open();
    ASSERT_TRUE(settled(*page));
    tapSegment(*page, 1);
    ASSERT_TRUE(settled(*page));
    ASSERT_EQ(page->tableview->numberOfRowsInSection(0), 20);

    servePosts(posts(50, 20), std::chrono::milliseconds(300));
    page->listHeader()->beginRefreshing();
    // The control starts the load, so wait until the switch is really locked; a tap before that
    // would be taken as a normal change.
    ASSERT_TRUE(runUntil([&] { return !page->segetcoller->isEnabled(); }));
    tapSegment(*page, 0);
    EXPECT_EQ(page->segetcoller->selectedSegmentIndex(), 1);
    EXPECT_EQ(page->samecityarray().size(), 20u) << "nothing is emptied before the reply";
    ASSERT_TRUE(settled(*page));
    EXPECT_EQ(page->samecityarray().size(), 20u);
}

TEST_F(TweetBase3Test, APullDownThatDoesNotReadKeepsThePosts) {
    for (int followed = 0; followed <= 1; ++followed) {
        SCOPED_TRACE(followed ? "the followed list" : "the grid");
        servePosts(posts(50, 3));
        auto page = open();
        ASSERT_TRUE(settled(*page));
        if (followed) {
            tapSegment(*page, 1);
            ASSERT_TRUE(settled(*page));
        }
        const ListLoader& loader = followed ? page->listLoader() : page->gridLoader();
        // Four ways to be unreadable: no JSON, a refusing status, a number for the list, and a
        // string that merely looks like a list.
        for (const char* bad : {"not json", R"({"status":-1,"msg":"稍后再试"})", R"({"status":1,"datas":7})",
                                R"({"status":1,"datas":"[]"})"}) {
            SCOPED_TRACE(bad);
            server().route("GET", api(kPath), uitest::Reply::json(bad));
            // Waiting for the reply count to rise ties the checks to this pull-down; settled()
            // could already hold from the load before.
            const int before = loader.replies();
            (followed ? page->listHeader() : page->gridHeader())->beginRefreshing();
            ASSERT_TRUE(runUntil([&] { return loader.replies() > before; }));
            EXPECT_EQ(page->samecityarray().size(), 3u);
            // Checked without stepping the clock: a reply that arrives but cannot be read fails at
            // once, in the grid too, with no retry wait.
            EXPECT_TRUE(loader.failed());
            EXPECT_TRUE(page->segetcoller->isEnabled());
            advance(3);
        }
        // A null or missing list is the empty one.
        for (const char* empty : {R"({"status":1,"datas":null})", R"({"status":1})"}) {
            SCOPED_TRACE(empty);
            // Puts three posts back first, so that the empty reply has something to clear.
            servePosts(posts(50, 3));
            (followed ? page->listHeader() : page->gridHeader())->beginRefreshing();
            ASSERT_TRUE(settled(*page));
            ASSERT_EQ(page->samecityarray().size(), 3u);
            server().route("GET", api(kPath), uitest::Reply::json(empty));
            const int before = loader.replies();
            (followed ? page->listHeader() : page->gridHeader())->beginRefreshing();
            ASSERT_TRUE(runUntil([&] { return loader.replies() > before; }));
            EXPECT_TRUE(page->samecityarray().empty());
            EXPECT_FALSE(loader.failed());
            advance(3);
        }
        uitest::pop(*nav);
        drain();
    }
}

TEST_F(TweetBase3Test, APullDownOverASlowPullUpShowsOnlyItsOwnPage) {
    servePosts(posts(100, 20));
    auto page = open();
    ASSERT_TRUE(settled(*page));
    // The pull-up is answered after 400 ms and the pull-down at once, so the older reply comes in
    // last.
    servePosts(posts(80, 20), std::chrono::milliseconds(400));
    page->gridFooter()->beginRefreshing();
    ASSERT_TRUE(waitForRequests(kPath, 2));
    servePosts(posts(140, 20));
    page->gridHeader()->beginRefreshing();
    // Counts the first load, the pull-down and the late pull-up, so the checks run after the
    // outdated reply has been handled.
    ASSERT_TRUE(runUntil([&] { return page->gridLoader().replies() >= 3; }));
    ASSERT_EQ(page->samecityarray().size(), 20u);
    // Had the late page been appended there would be 40 posts; had it replaced the newer one, the
    // first id would be 80.
    EXPECT_EQ(page->samecityarray().front()->tweetsId, 140);
    EXPECT_FALSE(page->gridHeader()->isRefreshing());
    EXPECT_FALSE(page->gridFooter()->isRefreshing());
}

TEST_F(TweetBase3Test, ACameraShotAndALibraryPickAreSavedBeforeTheFormOpens) {
    servePosts(nlohmann::json::array());
    server().route("POST", api("apis/utils/upload"), uitest::Reply::json(R"({"status":0,"data":{"url":"img/u.png"}})"));
    kit::ImagePicker::setCameraAvailable(true);
    auto page = open();
    ASSERT_TRUE(settled(*page));
    const char* choices[] = {TweetBase3::kCamera, TweetBase3::kAlbum};
    for (const char* choice : choices) {
        const auto before = kit::PhotoLibrary::photos().size();
        page->Tocamer();
        drain();
        EXPECT_EQ(uitest::visibleAlertTitle(), TweetBase3::kSheetTitle);
        ASSERT_TRUE(uitest::pressAlertButton(choice));
        drain();
        auto picker = kit::ImagePicker::presentedPicker();
        ASSERT_TRUE(picker) << choice;
        // Compares pointers, not text, which works because choices holds the very pointer stored
        // in kCamera.
        EXPECT_EQ(picker->sourceType(), choice == TweetBase3::kCamera ? kit::ImagePickerSource::Camera
                                                                       : kit::ImagePickerSource::PhotoLibrary);
        EXPECT_TRUE(picker->allowsEditing());
        picker->choose(ui::Image::filled({40, 40}, ui::Color::rgb(200, 30, 30)));
        ASSERT_TRUE(runUntil([&] { return dynamic_cast<TweetPhotoController*>(nav->topViewController()); }));
        // An album pick adds a photo too, though it came from the library. The count is read once
        // the form is on top, so the save must be done by then.
        EXPECT_EQ(kit::PhotoLibrary::photos().size(), before + 1) << choice;
        auto* form = dynamic_cast<TweetPhotoController*>(nav->topViewController());
        EXPECT_TRUE(form->image);
        EXPECT_TRUE(form->hidesBottomBarWhenPushed());
        // Returns to the page so the next choice starts from the same place.
        uitest::pop(*nav);
        drain();
        while (uitest::visibleAlert()) uitest::pressAlertButton(0);
    }
}

TEST_F(TweetBase3Test, AListRowSharesItsTextWithThePictureWhenItDownloads) {
    const auto png = ui::Image::filled({8, 8}, ui::Color::rgb(0, 200, 0))->pngData();
    uitest::Reply picture;
    picture.body.assign(png.begin(), png.end());
    picture.contentType = "image/png";
    server().route("GET", "/img/ok.png", picture);
    server().route("GET", "/img/missing.png", uitest::Reply::json("", 404));
    auto datas = nlohmann::json::array({post(9, "角球", server().baseUrl() + "img/ok.png"),
                                        post(8, "点球", server().baseUrl() + "img/missing.png")});
    servePosts(datas);
    auto page = open();
    ASSERT_TRUE(settled(*page));
    tapSegment(*page, 1);
    ASSERT_TRUE(settled(*page));
    page->tableview->layoutIfNeeded();

    struct Case {
        int row;
        const char* text;
        bool withPicture;
    } cases[] = {{0, "#足球圈#角球", true}, {1, "#足球圈#点球", false}};
    auto& share = kit::Services::standInShare();
    for (const auto& c : cases) {
        // Scrolls the row to the top so that its cell is on screen and can be tapped; row 1 needs
        // an offset of one row height.
        page->tableview->setContentOffset({0, c.row * TweetCell4::kHeight});
        page->tableview->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<TweetCell4>(page->tableview->cellForRowAtIndexPath({0, c.row}));
        ASSERT_TRUE(cell);
        auto* hit = uitest::tap(static_cast<ui::View&>(*cell->shareButton));
        // Makes sure the tap landed on the share button itself and not on a view lying over it.
        ASSERT_EQ(hit, cell->shareButton.get()) << uitest::dump(*cell);
        ASSERT_TRUE(cell->model);
        // The sheet waits for the picture's download to end, well or badly, so it is polled for
        // and not expected straight after the tap.
        ASSERT_TRUE(runUntil([&] { return share.openSheet().has_value(); })) << c.text;
        EXPECT_EQ(share.openSheet()->content.text, c.text);
        // A picture answered with 404 does not stop the share: the sheet still opens, with the
        // text alone.
        EXPECT_EQ(!share.openSheet()->content.image.empty(), c.withPicture) << c.text;
        EXPECT_EQ(share.configuration().weChatMessageType, kit::ShareMessageType::Image);
        // Closes the sheet, or the next row's wait would be met at once by this one.
        share.cancelSheet();
    }
}

}  // namespace
