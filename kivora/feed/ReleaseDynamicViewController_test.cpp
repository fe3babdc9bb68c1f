#include "kivora/feed/ReleaseDynamicViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "kivora/common/WidgetShots.h"
#include "kivora/feed/PostingTesting.h"
#include "kivora/feed/ReleaseDynamicViewCollectionViewCell.h"
#include "kivora/feed/ReleaseRootViewController.h"
#include "kivora/feed/showImageViewController.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/web/AboutViewContrller.h"
#include "testing/InputDriver.h"
#include "testing/NavigationDriver.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TextView.h"

namespace {

using postingtest::kPublish;
using postingtest::PostingFixture;
using F = ReleaseDynamicViewController;

constexpr const char* kBusy = "服务器忙,请稍后再试";

std::string published(int status, const std::string& data = "") {
    nlohmann::json reply{{"status", status}, {"msg", "内容违规"}};
    if (!data.empty()) reply["data"] = data;
    return reply.dump();
}

class PostFormTest : public PostingFixture {
protected:
    void SetUp() override {
        PostingFixture::SetUp();
        server().route("POST", api(kPublish), uitest::Reply::json(published(2, "pages/tweet/9?from=post")));
    }
    void reply(uitest::Reply r) { server().route("POST", api(kPublish), std::move(r)); }

    static std::shared_ptr<ui::Image> picture(ui::Size size = {60, 40}) {
        return ui::Image::filled(size, ui::Color::rgb(40, 160, 90));
    }
    void type(F& f, const std::string& text) { ASSERT_TRUE(uitest::type(*f.textView(), text)); }
    // "发布", then the reply handled.
    void send(F& f) {
        ASSERT_TRUE(f.sendButton()->isEnabled());
        uitest::tap(*f.sendButton());
        waitForReply([&] { return !f.isSending(); });
    }
    std::vector<uitest::RecordedRequest> posts() { return requestsTo("POST", kPublish); }
    // The one post sent.
    uitest::RecordedRequest sent() {
        auto all = posts();
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? uitest::RecordedRequest{} : all.back();
    }
    bool formShows(F& f, const std::string& text) { return uitest::find(*f.view(), text) != nullptr; }

    static std::shared_ptr<ModelMatch> match(std::int64_t id, const std::string& a, const std::string& b, int scoreA,
                                             int scoreB, int statusA, int statusB) {
        auto m = std::make_shared<ModelMatch>();
        m->matchId = id;
        m->teamAname = a;
        m->teamBname = b;
        m->teamAScore = scoreA;
        m->teamBScore = scoreB;
        m->teamAStatus = statusA;
        m->teamBStatus = statusB;
        return m;
    }
    static historyMatchModel picked(std::int32_t id, const std::string& a = "蓝队", const std::string& b = "红队",
                                    int scoreA = -1, int scoreB = -1) {
        historyMatchModel m;
        m.matchId = id;
        m.teamAname = a;
        m.teamBname = b;
        m.teamAScore = scoreA;
        m.teamBScore = scoreB;
        return m;
    }
    void chooseVisibility(F& f, int row) {
        f.view()->endEditing(true);  // the keyboard covers the row
        uitest::tap(*f.visibilityRow());
        uitest::settle(1);
        auto* chooser = dynamic_cast<ReleaseRootViewController*>(nav->topViewController());
        ASSERT_TRUE(chooser);
        chooser->view()->layoutIfNeeded();
        auto cell = chooser->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
        ASSERT_TRUE(cell);
        uitest::tap(*cell);
        uitest::settle(1);
        ASSERT_EQ(nav->topViewController(), &f);
    }
};

TEST_F(PostFormTest, TheEmptyPostCheckReadsTheTextAsTypedAndThePhotos) {
    auto form = openForm();
    EXPECT_EQ(form->title(), F::kTitle);
    type(*form, "abc");
    EXPECT_TRUE(form->placeholder()->isHidden());
    ASSERT_TRUE(uitest::deleteBackward(*form->textView(), 3));
    EXPECT_EQ(form->contentStr(), "");
    EXPECT_FALSE(form->placeholder()->isHidden());
    uitest::tap(*form->sendButton());
    drain();
    EXPECT_TRUE(formShows(*form, F::kEmptyPost));
    EXPECT_FALSE(form->isSending());
    EXPECT_TRUE(posts().empty());

    // Blanks are text; a ready picture with no text is a post too.
    const std::vector<std::pair<std::string, bool>> cases = {{"   ", false}, {"", true}};
    for (const auto& [text, withPicture] : cases) {
        server().clear();
        auto f = openForm([&](F& made) {
            if (withPicture) made.image = picture();
        });
        if (!text.empty()) type(*f, text);
        send(*f);
        EXPECT_EQ(sent().queryValue("tweetsContent"), text);
        EXPECT_EQ(sent().parts.size(), withPicture ? 1u : 0u);
    }
}

TEST_F(PostFormTest, AnyTextTravelsAsOneQueryValue) {
    const std::string text = "a&b=c+d#中文 😀\n第二行 %20?x=1";
    auto form = openForm();
    type(*form, text);
    EXPECT_EQ(form->contentStr(), text);
    send(*form);
    auto post = sent();
    EXPECT_EQ(post.queryValue("tweetsContent"), text);
    EXPECT_EQ(post.queryValue("visibleRange"), "0");
    EXPECT_EQ(post.queryValue("login_user_id"), "7");

    server().clear();
    // The test server takes request lines up to 8 KB.
    const std::string longText(5000, 'x');
    auto second = openForm();
    ASSERT_TRUE(uitest::paste(*second->textView(), longText));
    send(*second);
    EXPECT_EQ(sent().queryValue("tweetsContent"), longText);
}

TEST_F(PostFormTest, AReadyPictureIsTheFirstPhotoAndGoesAsImagePng) {
    auto form = openForm([](F& f) { f.image = picture(); });
    ASSERT_EQ(form->imageMarr().size(), 1u);
    const auto& entry = *form->imageMarr()[0];
    EXPECT_EQ(entry.flag, "0");
    EXPECT_EQ(entry.url, "");
    EXPECT_EQ(entry.fileName, "");
    EXPECT_EQ(entry.img, entry.fullScreenImage);
    EXPECT_EQ(form->grid()->numberOfItemsInSection(0), 2) << "the photo and the add cell";
    send(*form);
    auto post = sent();
    ASSERT_EQ(post.parts.size(), 1u);
    EXPECT_EQ(post.parts[0].name, "tweetsImg");
    EXPECT_EQ(post.parts[0].filename, "image.png");
    ASSERT_GE(post.parts[0].content.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(post.parts[0].content[0]), 0xFF) << "JPEG bytes";
    EXPECT_EQ(static_cast<unsigned char>(post.parts[0].content[1]), 0xD8);
}

TEST_F(PostFormTest, TheMatchSentIsTheGivenOneElseAPickedOneElseNone) {
    struct Case {
        const char* name;
        std::shared_ptr<ModelMatch> given;
        std::optional<std::int32_t> pickedId;
        const char* matchId;
    };
    const std::vector<Case> cases = {
        {"none", nullptr, std::nullopt, "-1"},
        {"picked 0", nullptr, 0, "-1"},
        {"picked 12", nullptr, 12, "12"},
        {"given 34 over picked 12", match(34, "A", "B", 0, 0, 0, 0), 12, "34"},
    };
    for (const auto& c : cases) {
        server().clear();
        auto form = openForm([&](F& f) { f.matchModel = c.given; });
        if (c.pickedId) form->selectdMatchId(picked(*c.pickedId));
        type(*form, "x");
        send(*form);
        EXPECT_EQ(sent().queryValue("matchId"), c.matchId) << c.name;
    }
}

TEST_F(PostFormTest, TheTeamSentFollowsTheSource) {
    struct Case {
        std::int32_t source;
        std::int64_t userTeam;
        std::int64_t property;
        const char* teamId;
        const char* label;
    };
    const std::vector<Case> cases = {
        {1, 0, 0, "0", "公开"}, {1, 77, 5, "77", "公开"}, {0, 99, 55, "55", "权限设置"}, {0, 99, 0, "-1", "权限设置"}};
    for (const auto& c : cases) {
        server().clear();
        user->userBelongToMainTeam = c.userTeam;
        auto form = openForm([&](F& f) {
            f.source = c.source;
            f.userBelongToMainTeam = c.property;
        });
        EXPECT_EQ(form->visibilityLabel()->text(), c.label);
        type(*form, "x");
        send(*form);
        EXPECT_EQ(sent().queryValue("teamId"), c.teamId) << c.source << " " << c.userTeam << " " << c.property;
        EXPECT_EQ(sent().queryValue("visibleRange"), "0");
    }
}

TEST_F(PostFormTest, TheChosenVisibilityIsSentAndShown) {
    auto form = openForm();
    for (int row : {1, 0, 1}) {
        chooseVisibility(*form, row);
        EXPECT_EQ(form->visibilityLabel()->text(), row ? "队内" : "公开");
        EXPECT_EQ(form->visibleRange(), row);
    }
    type(*form, "x");
    send(*form);
    EXPECT_EQ(sent().queryValue("visibleRange"), "1");
}

TEST_F(PostFormTest, TheMatchRowShowsNamesAndScoresAndAGivenMatchIsFixed) {
    struct Case {
        std::shared_ptr<ModelMatch> given;
        std::optional<historyMatchModel> pick;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {match(3, "", "红队", 2, 1, 1, 0), std::nullopt, "暂无2-1红队"},
        {match(3, "蓝队", "", 2, 1, 0, 0), std::nullopt, "蓝队V.S.暂无"},
        {nullptr, picked(5, "", "红队"), "暂定V.S.红队"},
        {nullptr, picked(5, "蓝队", "", 0, -1), "蓝队0--1暂定"},
        {nullptr, std::nullopt, "所属比赛"},
    };
    for (const auto& c : cases) {
        auto form = openForm([&](F& f) { f.matchModel = c.given; });
        if (c.pick) form->selectdMatchId(*c.pick);
        EXPECT_EQ(form->matchLabel()->text(), c.shown);
        form->view()->endEditing(true);
        EXPECT_EQ(form->matchArrow()->isHidden(), c.given != nullptr);
        uitest::tap(*form->matchRow());
        uitest::settle(1);
        if (c.given) EXPECT_EQ(nav->topViewController(), form.get()) << "taps ignored";
        else EXPECT_NE(nav->topViewController(), form.get()) << "the match picker";
        uitest::popToIndex(*nav, 0);
        uitest::settle(1);
    }
}

TEST_F(PostFormTest, APublishedPostOpensItsPageWhoseBackGoesToTheRoot) {
    auto form = openForm();
    type(*form, "进球了");
    send(*form);
    EXPECT_TRUE(formShows(*form, F::kPosted));
    uitest::settle(1);
    auto* page = dynamic_cast<AboutViewContrller*>(nav->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->socrce, AboutViewContrller::kSourceAfterPost);
    const std::string expected = KivoraRequestController().getPushHtmlUrl("pages/tweet/9?from=post");
    EXPECT_EQ(page->openUrl.substr(0, page->openUrl.find("uuid")), expected.substr(0, expected.find("uuid")));
    widget::writeShot(page->view(), "ReleaseDynamicViewController-result");
    page->backClick();
    uitest::settle(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    // Published without a page (or with one that is no text): the form pops.
    for (const std::string& body : {published(2), std::string(R"({"status":3,"data":{"path":"x"}})")}) {
        reply(uitest::Reply::json(body));
        auto f = openForm();
        type(*f, "x");
        send(*f);
        uitest::settle(1);
        EXPECT_EQ(nav->viewControllers().size(), 1u) << body;
    }
}

// Once published, the form is off the stack: whichever way the user goes back from the post's
// page (its back button, the edge swipe, a plain pop as Escape makes), the sent form never shows
// again to be sent twice.
TEST_F(PostFormTest, AfterPublishingNoBackLeadsToTheSentForm) {
    const std::function<void(AboutViewContrller&)> backs[] = {
        [&](AboutViewContrller& page) { ASSERT_TRUE(uitest::tapBarButton(*nav, *page.navigationItem().leftBarButtonItem())); },
        [&](AboutViewContrller&) { uitest::swipeBack(*nav); },
        [&](AboutViewContrller&) { ASSERT_TRUE(uitest::pop(*nav)); },
    };
    std::size_t published = 0;
    for (const auto& back : backs) {
        auto form = openForm();
        type(*form, "进球了");
        send(*form);
        ++published;
        uitest::settle(1);
        auto* page = dynamic_cast<AboutViewContrller*>(nav->topViewController());
        ASSERT_TRUE(page);
        const auto onStack = [&] {
            const auto& stack = nav->viewControllers();
            return std::any_of(stack.begin(), stack.end(), [&](const auto& c) { return c == form; });
        };
        EXPECT_FALSE(onStack());
        EXPECT_EQ(nav->viewControllers().size(), 2u);
        back(*page);
        uitest::settle(1);
        EXPECT_EQ(nav->viewControllers().size(), 1u);
        EXPECT_FALSE(onStack());
        EXPECT_FALSE(form->parentViewController());
        EXPECT_EQ(posts().size(), published);
    }
}

TEST_F(PostFormTest, FailuresToastAndKeepTheForm) {
    struct Case {
        const char* name;
        uitest::Reply reply;
        const char* toast;
    };
    const std::vector<Case> cases = {
        {"status 1", uitest::Reply::json(published(1)), "内容违规"},
        {"status 0", uitest::Reply::json(published(0)), "内容违规"},
        {"status 0 without msg", uitest::Reply::json(R"({"status":0})"), kBusy},
        {"dropped", uitest::Reply::dropped(), kBusy},
        {"not JSON", uitest::Reply::json("<html>busy</html>"), kBusy},
        {"empty", uitest::Reply::json(""), kBusy},
    };
    for (const auto& c : cases) {
        reply(c.reply);
        auto form = openForm([](F& f) { f.image = picture(); });
        type(*form, "keep me");
        form->selectdMatchId(picked(12));
        chooseVisibility(*form, 1);
        send(*form);
        EXPECT_TRUE(formShows(*form, c.toast)) << c.name;
        uitest::settle(3);
        EXPECT_EQ(nav->topViewController(), form.get()) << c.name;
        EXPECT_EQ(form->contentStr(), "keep me");
        EXPECT_EQ(form->imageMarr().size(), 1u);
        EXPECT_EQ(form->visibleRange(), 1);
        EXPECT_TRUE(form->sendButton()->isEnabled()) << "may send again";
        EXPECT_TRUE(form->matchRow()->isUserInteractionEnabled());
        uitest::popToIndex(*nav, 0);
        uitest::settle(1);
    }
}

TEST_F(PostFormTest, ARefusedPhotoLibraryToastsAndShowsNoPicker) {
    auto form = openForm();
    for (auto status : {kit::Authorization::Denied, kit::Authorization::Restricted}) {
        kit::PhotoLibrary::setAuthorizationStatus(status);
        EXPECT_FALSE(openPicker(*form));
        EXPECT_TRUE(formShows(*form, F::kNoLibrary));
        uitest::settle(3);
    }
}

// --- The nine-photo limit and photos still being looked up at the send -----------------------

TEST_F(PostFormTest, AReadyPictureAndNineTicksLeaveNinePhotos) {
    putPhotos(9);
    auto form = openForm([](F& f) { f.image = picture(); });
    auto* picker = openPicker(*form);
    ASSERT_TRUE(picker);
    tick(*picker, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    confirm(*picker);
    ASSERT_EQ(form->imageMarr().size(), 9u);
    EXPECT_TRUE(form->imageMarr()[0]->url.empty()) << "the ready picture stays first";
    EXPECT_TRUE(formShows(*form, photoAlbumViewController::kTooMany));
    EXPECT_FALSE(picker->imageMarr()[8]->ticked()) << "the one left out is unticked";
    EXPECT_EQ(picker->tickedCount(), 8);
    EXPECT_EQ(form->grid()->numberOfItemsInSection(0), 9);
}

TEST_F(PostFormTest, ThePostWaitsForLookUpsAndDropsPhotosWhoseFileIsGone) {
    putPhotos(3);
    auto form = openForm();
    auto* picker = openPicker(*form);
    ASSERT_TRUE(picker);
    kit::PhotoLibrary::holdAnswers(true);
    tick(*picker, {0, 1});  // p2, p1
    tapButton(picker->doneButton());
    ASSERT_EQ(form->imageMarr().size(), 2u);
    auto gone = form->imageMarr()[1];
    std::filesystem::remove(album / "p1.png");

    uitest::tap(*form->sendButton());
    drain();
    EXPECT_TRUE(form->isSending());
    EXPECT_FALSE(form->sendButton()->isEnabled());
    EXPECT_TRUE(posts().empty()) << "waits for the pictures";
    // The address answers, then the pictures they start.
    kit::PhotoLibrary::releaseAnswers();
    drain();
    ASSERT_TRUE(runUntil([] { return kit::PhotoLibrary::heldAnswers() >= 1; }));
    kit::PhotoLibrary::holdAnswers(false);
    kit::PhotoLibrary::releaseAnswers();
    waitForReply([&] { return !form->isSending(); });

    auto post = sent();
    ASSERT_EQ(post.parts.size(), 1u);
    EXPECT_EQ(post.parts[0].filename, "imagep2.png.png");
    EXPECT_GT(post.parts[0].content.size(), 100u) << "the held picture's bytes";
    EXPECT_FALSE(gone->ticked());

    // Nothing left to post: the check runs again and nothing is sent.
    server().clear();
    auto second = openForm();
    auto* again = openPicker(*second);
    ASSERT_TRUE(again);
    kit::PhotoLibrary::holdAnswers(true);
    tick(*again, {0});
    tapButton(again->doneButton());
    std::filesystem::remove(album / "p2.png");
    std::filesystem::remove(album / "p0.png");
    uitest::tap(*second->sendButton());
    kit::PhotoLibrary::holdAnswers(false);
    kit::PhotoLibrary::releaseAnswers();
    waitForReply([&] { return !second->isSending(); });
    EXPECT_TRUE(second->imageMarr().empty());
    EXPECT_TRUE(formShows(*second, F::kEmptyPost));
    EXPECT_TRUE(posts().empty());
}

TEST_F(PostFormTest, APhotoThatDoesNotDecodeLeavesTheGridAndIsNeverSent) {
    putPhoto("good.png", 20);
    const std::string junk = "not a picture";
    put("broken.png", {junk.begin(), junk.end()}, 10);
    auto form = openForm();
    auto* picker = openPicker(*form);
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->imageMarr()[0]->fileName, "broken.png");
    tick(*picker, {0, 1});
    confirm(*picker);
    ASSERT_TRUE(runUntil([&] { return form->imageMarr().size() == 1; }));
    EXPECT_EQ(form->imageMarr()[0]->fileName, "good.png");
    EXPECT_FALSE(picker->imageMarr()[0]->ticked());
    send(*form);
    ASSERT_EQ(sent().parts.size(), 1u);
    EXPECT_EQ(sent().parts[0].filename, "imagegood.png.png");
}

TEST_F(PostFormTest, PictureOfTheFilledForm) {
    putPhotos(4);
    auto form = openForm([](F& f) { f.matchModel = match(8, "蓝队", "红队", 3, 2, 1, 1); });
    type(*form, "周末友谊赛,大家踢得很开心!");
    auto* picker = openPicker(*form);
    ASSERT_TRUE(picker);
    tick(*picker, {0, 1, 2, 3});
    confirm(*picker);
    chooseVisibility(*form, 1);
    ASSERT_EQ(form->grid()->numberOfItemsInSection(0), 5);
    runUntil([&] {
        for (auto& e : form->imageMarr())
            if (!e->img) return false;
        return true;
    });
    form->grid()->reloadData();
    widget::writeShot(window->rootViewController()->view(), "ReleaseDynamicViewController");

    // A photo opens the viewer on its page.
    auto* cell = gridCell<ReleaseDynamicViewCollectionViewCell>(*form->grid(), 2);
    ASSERT_TRUE(cell);
    uitest::tap(cell->imageView());
    uitest::settle(1);
    auto* viewer = dynamic_cast<showImageViewController*>(nav->topViewController());
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->numLabel()->text(), "3/4");
}

}  // namespace
