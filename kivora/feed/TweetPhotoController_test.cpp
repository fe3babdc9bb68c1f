/*
 * Runs the photo post form against a scripted server and checks what it posts, which alert or
 * progress text it shows and whether it stays open. Each test sets its server answers before
 * open(), because showing the form already sends the picture. From there the form's two flags,
 * isImageUp and isImageUpFail, tell a test how the upload ended, and requestsTo(kPost) tells
 * whether a post went out. Timed steps are passed with advance(), and the opener's counter shows
 * whether the screen behind was asked to refresh.
 */
#include "kivora/feed/TweetPhotoController.h"

#include <gtest/gtest.h>

#include "kit/ProgressOverlay.h"
#include "kit/Services.h"
#include "kit/StandInShare.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/feed/PhotoCircleTesting.h"
#include "kivora/model/AppConfig.h"
#include "testing/InputDriver.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

constexpr const char* kUpload = "apis/utils/upload";
// Spelled out again instead of using kPostPath, so a changed path in the form makes the waits for
// a post fail here.
constexpr const char* kPost = "apis/tweet/add";

// Counts the calls instead of setting a flag, so a test can tell one refresh from none or from
// two.
class Opener : public TweetPhotoControllerdegelete {
public:
    void shuaxinshuju() override { ++refreshes; }
    int refreshes = 0;
};

class TweetPhotoTest : public PhotoCircleFixture {
protected:
    // Answers an upload with status 0 and the address under data.url, after `delay` (none by
    // default). The test with the failed upload calls this on a path that already has an answer
    // and relies on the new one taking over.
    void serveUpload(const std::string& url, std::chrono::milliseconds delay = {}) {
        auto reply = uitest::Reply::json(nlohmann::json{{"status", 0}, {"data", {{"url", url}}}}.dump());
        reply.delay = delay;
        server().route("POST", api(kUpload), reply);
    }
    // The picture and the delegate have to be in place before show(): the upload starts as the
    // form opens.
    std::shared_ptr<TweetPhotoController> open() {
        auto form = ui::make<TweetPhotoController>();
        form->image = ui::Image::filled({60, 60}, ui::Color::rgb(30, 120, 200));
        form->delegete = opener;
        show(form);
        return form;
    }
    void publish(TweetPhotoController& form) {
        form.clickSendMessage();
        drain();
    }
    // The form holds its delegate weakly, so the fixture has to keep the opener alive for the
    // whole test.
    std::shared_ptr<Opener> opener = std::make_shared<Opener>();
};

// The timing: "发布" is pressed at about 0 s, the upload answers at 1 s and the first re-test comes
// at 2 s. Between 1 s and 2 s the picture is up but nothing may be posted yet; advancing by
// another 2 s passes the re-test.
TEST_F(TweetPhotoTest, PublishingBeforeTheUploadPostsAtTheFirstRetestAfterIt) {
    serveUpload("img/up/1.png", std::chrono::milliseconds(1000));
    server().route("POST", api(kPost), uitest::Reply::json(R"({"status":0})"));
    auto form = open();
    publish(*form);
    ASSERT_FALSE(form->isImageUp);
    EXPECT_EQ(form->progressHud()->labelText(), TweetPhotoController::kUploading);
    EXPECT_TRUE(requestsTo(kPost).empty());
    ASSERT_TRUE(runUntil([&] { return form->isImageUp; }));
    EXPECT_TRUE(requestsTo(kPost).empty()) << "waits for the re-test";
    widget::writeShot(form->view(), "TweetPhotoController");
    advance(TweetPhotoController::kRetestDelay);
    ASSERT_TRUE(waitForRequests(kPost, 1));
    auto post = requestsTo(kPost)[0];
    EXPECT_EQ(post.formValue("tweetsImgUrl"), "img/up/1.png");
    EXPECT_EQ(post.formValue("tweetsContent"), "");
    EXPECT_EQ(post.formValue("tweetsType"), "0");
    EXPECT_EQ(post.formValue("createUserId"), "7");
    ASSERT_TRUE(runUntil([&] { return opener->refreshes == 1; }));
    EXPECT_EQ(form->progressHud()->labelText(), TweetPhotoController::kPosted);
    // The form closes kCloseDelay after a successful post; 0.6 s is just past that half second.
    advance(TweetPhotoController::kCloseDelay + 0.1);
    drain();
    EXPECT_NE(nav->topViewController(), form.get());
}

// The reply has status 0 but no url in its data, so a successful status alone must not count as an
// uploaded picture.
TEST_F(TweetPhotoTest, AnUploadReplyWithoutAddressCountsAsFailed) {
    server().route("POST", api(kUpload), uitest::Reply::json(R"({"status":0,"data":{}})"));
    auto form = open();
    ASSERT_TRUE(runUntil([&] { return form->isImageUpFail; }));
    EXPECT_EQ(uitest::visibleAlertMessage(), TweetPhotoController::kUploadFailed);
    // The first alert has to go before the second press of "发布": both carry the same text, and a
    // leftover one would satisfy the check below.
    uitest::pressAlertButton(TweetPhotoController::kConfirm);
    advance(1);
    publish(*form);
    EXPECT_EQ(uitest::visibleAlertMessage(), TweetPhotoController::kUploadFailed);
    uitest::pressAlertButton(TweetPhotoController::kConfirm);
    // 4 s is long enough for two re-tests, so a press after a failed upload is shown to leave none
    // waiting that would post later.
    advance(TweetPhotoController::kRetestDelay * 2);
    drain();
    EXPECT_TRUE(requestsTo(kPost).empty());
}

// Follows one form through a dropped upload, the removal of the picture and a new choice.
// ImviewTouch() does two things here: with a picture it pushes the large view, without one it
// presents the album.
TEST_F(TweetPhotoTest, AfterAFailedUploadANewPictureIsPostedWithItsAddress) {
    server().route("POST", api(kUpload), uitest::Reply::dropped());
    server().route("POST", api(kPost), uitest::Reply::json(R"({"status":0})"));
    auto form = open();
    ASSERT_TRUE(runUntil([&] { return form->isImageUpFail; }));
    uitest::pressAlertButton(TweetPhotoController::kConfirm);

    // Large view, remove, and "发布" with no picture.
    form->ImviewTouch();
    drain();
    auto* big = dynamic_cast<TweetBigPhotoController*>(nav->topViewController());
    ASSERT_TRUE(big);
    uitest::tap(static_cast<ui::View&>(*big->removeButton));
    advance(1);
    ASSERT_EQ(nav->topViewController(), form.get());
    EXPECT_FALSE(form->photoView->image());
    EXPECT_FALSE(form->isImageUp);
    publish(*form);
    EXPECT_EQ(uitest::visibleAlertMessage(), TweetPhotoController::kUploadFailed);
    uitest::pressAlertButton(TweetPhotoController::kConfirm);

    // The good answer must be set before a picture is chosen, since choosing one starts the new
    // upload at once.
    serveUpload("img/up/2.png");
    form->ImviewTouch();
    drain();
    auto picker = kit::ImagePicker::presentedPicker();
    ASSERT_TRUE(picker);
    picker->choose(ui::Image::filled({30, 30}, ui::Color::rgb(10, 200, 10)));
    ASSERT_TRUE(runUntil([&] { return form->isImageUp; }));
    publish(*form);
    ASSERT_TRUE(waitForRequests(kPost, 1));
    EXPECT_EQ(requestsTo(kPost)[0].formValue("tweetsImgUrl"), "img/up/2.png");
    ASSERT_TRUE(runUntil([&] { return opener->refreshes == 1; }));
}

// The upload succeeds and the post itself is refused with status -1. The form reports this with
// the same text as a failed upload.
TEST_F(TweetPhotoTest, ARefusedPostKeepsTheForm) {
    serveUpload("img/up/3.png");
    server().route("POST", api(kPost), uitest::Reply::json(R"({"status":-1,"msg":"no"})"));
    auto form = open();
    ASSERT_TRUE(runUntil([&] { return form->isImageUp; }));
    publish(*form);
    ASSERT_TRUE(waitForRequests(kPost, 1));
    ASSERT_TRUE(runUntil([&] { return form->progressHud()->labelText() == TweetPhotoController::kUploadFailed; }));
    // Twice the close delay of 0.5 s: a form about to close would be gone by now.
    advance(1);
    drain();
    EXPECT_EQ(nav->topViewController(), form.get());
    EXPECT_EQ(opener->refreshes, 0);
}

// The test's own pointer keeps the form alive after the pop, so the upload still ends and sets
// isImageUp. The 6 s that follow cover three re-tests, any of which would post if leaving the page
// did not stop them.
TEST_F(TweetPhotoTest, GoingBackDuringTheRetestPostsNothing) {
    // Long enough that the page is left before the upload answers, however loaded the machine.
    serveUpload("img/up/4.png", std::chrono::milliseconds(1000));
    server().route("POST", api(kPost), uitest::Reply::json(R"({"status":0})"));
    auto form = open();
    publish(*form);
    uitest::pop(*nav);
    drain();
    ASSERT_TRUE(runUntil([&] { return form->isImageUp; }));
    advance(TweetPhotoController::kRetestDelay * 3);
    drain();
    EXPECT_TRUE(requestsTo(kPost).empty());
}

// Sharing does not wait for the upload; the sheet is checked first and the upload is awaited only
// at the end. The shared text is kShareFormat followed directly by what was typed.
TEST_F(TweetPhotoTest, SharingSendsTheTypedTextToAWeChatChatOnly) {
    serveUpload("img/up/5.png");
    auto form = open();
    ASSERT_TRUE(uitest::paste(*form->phototext, "周末比赛"));
    EXPECT_TRUE(form->whatSay->isHidden());
    uitest::tap(static_cast<ui::View&>(*form->shareButton));
    auto sheet = kit::Services::standInShare().openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->content.text, "#足球圈＃周末比赛");
    EXPECT_FALSE(sheet->content.image.empty());
    EXPECT_EQ(sheet->platforms, std::vector<kit::SharePlatform>{kit::SharePlatform::WeChatSession});
    EXPECT_EQ(sheet->appKey, AppConfig::serviceAppKey());
    EXPECT_EQ(kit::Services::standInShare().configuration().weChatMessageType, kit::ShareMessageType::Image);
    kit::Services::standInShare().cancelSheet();
    ASSERT_TRUE(runUntil([&] { return form->isImageUp; }));
}

TEST_F(TweetPhotoTest, ATouchEndingOnTheFormEndsTheTextEditing) {
    serveUpload("img/up/6.png");
    auto form = open();
    ui::View& root = *form->view();
    const ui::Rect text = form->phototext->frame();
    struct Case {
        const char* where;
        ui::Point point;
        bool exclusive;
        bool editing;  // after the tap
    };
    // The first and last rows tap the same point, 4 points in from the text's left edge and 4
    // below its bottom. Only the exclusive touch differs, so it alone accounts for the editing
    // going on in the last row.
    const Case cases[] = {
        {"the panel beside the text", {text.minX() + 4, text.maxY() + 4}, false, false},
        {"below the panel", {root.bounds().width() / 2, root.bounds().height() - 40}, false, false},
        {"the text itself", {text.midX(), text.midY()}, false, true},
        {"the panel, exclusive text", {text.minX() + 4, text.maxY() + 4}, true, true},
    };
    for (const Case& c : cases) {
        form->phototext->setExclusiveTouch(c.exclusive);
        // Every case starts with the text being edited, as an earlier tap may have ended it;
        // endEditing() below clears up after the taps that did not.
        ASSERT_TRUE(uitest::focus(*form->phototext)) << c.where;
        uitest::tapAt(root, c.point);
        drain();
        EXPECT_EQ(form->phototext->isFirstResponder(), c.editing) << c.where;
        uitest::endEditing(*form->phototext);
    }
    ASSERT_TRUE(runUntil([&] { return form->isImageUp; }));
}

}  // namespace
