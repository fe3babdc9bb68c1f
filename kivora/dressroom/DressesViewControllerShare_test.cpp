// Sharing from the hub: the match's link card through the share stand-in, and the composed
// formation picture sent to WeChat or into the post form.
#include <gtest/gtest.h>

#include "base/Text.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kit/StandInShare.h"
#include "kivora/common/KRString.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/dressroom/DressesHubTesting.h"
#include "kivora/feed/ReleaseDynamicViewController.h"
#include "kivora/formation/KivoraFormationView.h"
#include "testing/UIDriver.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

using namespace hubtest;

namespace {

kit::StandInShare& share() { return kit::Services::standInShare(); }

// In recorded order and with repeats, so a test can compare the whole list and notice an extra
// event.
std::vector<std::string> eventIds() {
    std::vector<std::string> ids;
    for (const auto& e : kit::Services::standInAnalytics().events()) ids.push_back(e.id);
    return ids;
}

// A name without an image gives an empty list instead of a null access, so the result can be
// compared directly with the bytes on a card.
std::vector<std::uint8_t> cardBytes(const std::string& name) {
    auto image = ui::Image::named(name);
    return image ? image->pngData() : std::vector<std::uint8_t>{};
}

}  // namespace

class HubShareTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        share().reset();
        kit::Services::standInAnalytics().reset();
    }
    // Finds the button by the name of its background picture, not by its place in the bar; items
    // without a button view are passed over. Not finding it records a failure but does not stop
    // the test, which then ends at its check for the sheet.
    void tapShare() {
        for (const auto& item : hub->navigationItem().rightBarButtonItems()) {
            auto* button = dynamic_cast<ui::Button*>(item->customView().get());
            auto picture = button ? button->backgroundImageForState(ui::ControlState::Normal) : nullptr;
            if (picture && picture->name() == DressesViewController::kShareImage) {
                uitest::tap(*button);
                return;
            }
        }
        ADD_FAILURE() << "no share button";
    }
    // Lets time run until the sheet is open, as it need not be there right after the tap; the
    // caller asserts on the optional.
    std::optional<kit::StandInShare::Sheet> sheet() {
        advanceUntil([] { return share().openSheet().has_value(); });
        return share().openSheet();
    }
    // A board picture of `size` points in a colour that shows where it lies.
    static std::shared_ptr<ui::Image> board(ui::Size size) {
        return ui::Image::filled(size, ui::Color::rgb(40, 160, 80), ui::Screen::main().scale());
    }
    // Uses the formatter that the card itself uses, so the cases check where the date stands, not
    // how it is written.
    std::string when() { return getNormalDateWeekStringFromDate(*hub->match->matchTime); }
};

// The types sit on the edges of the share ranges: 7, 30, 127 and 128, with 8 falling outside them.
// Each case opens a fresh hub on its own reply. Team names and the 3－1 score are not set per case;
// they come from the fixture's reply.
TEST_F(HubShareTest, TheLinkCardFollowsTypeScoreAndKit) {
    // Long and ending in characters of several bytes, so a title cut by length or damaged in
    // copying would show.
    const std::string longText = std::string(500, 'a') + "⚽🏃";
    const struct {
        const char* name;
        std::int64_t type, teamAStatus;
        std::string kit, description;
        std::string title;
        std::string text;  // "%T" the date text, "%P" the pitch
        std::string image;
    } cases[] = {
        {"game, unscored, kit", 7, 0, "红色", "", "比赛报名：星河FC V.S. 海港联", "时间：%T\n地点：%P\n球衣：红色", "wechat_warmup"},
        {"game, unscored, no kit", 7, 0, "", "", "比赛报名：星河FC V.S. 海港联", "时间：%T\n地点：%P", "wechat_warmup"},
        {"league, scored", 30, 1, "红色", "", "联赛战报：星河FC 3－1 海港联", "战报中有详细的进球，助攻，红黄牌等技术统计哦！",
         "wechat_league"},
        {"league, unscored", 127, 0, "", "", "联赛报名： 星河FC V.S. 海港联", "时间：%T\n地点：%P", "wechat_league"},
        {"activity, scored", 128, 1, "红色", "年终聚餐", "活动报名： 年终聚餐", "时间：%T\n地点：%P", "wechat_activity"},
        {"activity, unscored, long", 128, 0, "", longText, "活动报名： " + longText, "时间：%T\n地点：%P", "wechat_activity"},
        {"other, unscored", 8, 0, "", "", "比赛报名： 星河FC V.S. 海港联", "时间：%T\n地点：%P", ""},
        {"other, scored", 8, 1, "", "", "战报：星河FC 3－1 海港联", "战报中有详细的进球，助攻，红黄牌等技术统计哦！", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reply r;
        r.matchType = c.type;
        r.teamAStatus = c.teamAStatus;
        r.kit = c.kit;
        if (!c.description.empty()) r.description = c.description;
        answer(r);
        open();
        tapShare();
        auto s = sheet();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->content.title, c.title);
        std::string text = base::replaceAll(c.text, "%T", when());
        text = base::replaceAll(text, "%P", "江湾体育场");
        EXPECT_EQ(s->content.text, text);
        EXPECT_EQ(s->content.image, cardBytes(c.image));
        EXPECT_NE(s->content.url.find("matchId=" + std::to_string(kMatch)), std::string::npos) << s->content.url;
        // Closing the sheet matters for the next case: sheet() waits only until some sheet is open
        // and would otherwise hand back this one. The hub is released last, after the pop has been
        // drained.
        share().cancelSheet();
        nav->popToRootViewController(false);
        drain();
        hub.reset();
    }
}

// 5000000000 would wrap to 705032704 in 32 bits. The match has no team records, so both names are
// empty and only the pattern's spaces remain around the scores.
TEST_F(HubShareTest, AScoreBeyondThirtyTwoBitsIsWrittenWhole) {
    ModelMatch m;
    m.matchType = 7;
    m.teamAStatus = 1;
    m.teamAScore = 5000000000;
    m.teamBScore = -2;
    EXPECT_EQ(DressesViewController::shareTextForMatch(m).title, "战报： 5000000000－-2 ");
}

TEST_F(HubShareTest, TheComposedPicturesHaveTheirTwoShapes) {
    answer({});
    open();
    hub->backTableView()->layoutIfNeeded();
    const ui::Size screen = ui::Screen::main().bounds().size;
    const double W = screen.width, H = screen.height;
    // The 120 points are the title's 40 and the match strip's 80. On a screen 667 points high the
    // own picture would be 586.9 points, no whole number of pixels at scale 2, hence the tolerance
    // of one pixel on the height.
    const struct {
        const char* name;
        bool team;
        ui::Size board;
        double height;
    } cases[] = {
        {"hub-share-team-formation", true, {W, W}, W + 120},
        {"hub-share-own-formation", false, {W, 0.8 * H}, 0.7 * H + 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto picture = hub->formationPicture(board(c.board), c.team);
        ASSERT_TRUE(picture);
        EXPECT_DOUBLE_EQ(picture->size().width, W);
        // The bitmap holds whole pixels.
        EXPECT_NEAR(picture->size().height, c.height, 1 / picture->scale());
        EXPECT_EQ(picture->scale(), ui::Screen::main().scale());
        auto view = ui::make<ui::ImageView>(ui::Rect{0, 0, W, c.height});
        view->setImage(picture);
        EXPECT_TRUE(widget::writeShot(view, c.name));

        // The board shows below the strips; for an own board the strip covers its top.
        const double k = picture->scale();
        const auto pixel = [&](double x, double y) {
            return picture->pixelColor(static_cast<int>(x * k), static_cast<int>(y * k));
        };
        // Two points above the lower edge, so green here shows that the board reaches down to the
        // end of the canvas in both shapes.
        EXPECT_EQ(pixel(W / 2, c.height - 2), ui::Color::rgb(40, 160, 80));
        // This point lies in the strip, left of the badge, where the own board's hidden top also
        // reaches. Green would mean that the board was in front; black would mean that no header
        // had been drawn.
        EXPECT_NE(pixel(5, 100), ui::Color::rgb(40, 160, 80));
        EXPECT_NE(pixel(5, 100), ui::Color::black());
        EXPECT_EQ(pixel(5, 20), ui::Color::rgb(20, 20, 20));
    }
}

TEST_F(HubShareTest, WeChatTargetsGetThePictureAndTheFeedGetsThePostForm) {
    Reply r;
    r.teamAStatus = 1;
    answer(r);
    open();
    const double W = ui::Screen::main().bounds().width();
    const struct {
        const char* platform;
        kit::SharePlatform target;
    } wechat[] = {{"weChatMoment", kit::SharePlatform::WeChatTimeline},
                  {"weChatFriends", kit::SharePlatform::WeChatSession}};
    for (const auto& c : wechat) {
        SCOPED_TRACE(c.platform);
        // Reset for each target, so the one share and the one event expected below must belong to
        // this call.
        share().reset();
        kit::Services::standInAnalytics().reset();
        hub->shareFormationImage(board({W, W}), c.platform, true);
        drain();
        const auto shares = share().shares();
        ASSERT_EQ(shares.size(), 1u);
        EXPECT_EQ(shares[0].platform, c.target);
        // Decoded at the screen's scale, so that its height comes out in points again.
        auto sent = ui::Image::decode(shares[0].content.image, ui::Screen::main().scale());
        ASSERT_TRUE(sent);
        EXPECT_DOUBLE_EQ(sent->size().height, W + 120);
        EXPECT_EQ(eventIds(), std::vector<std::string>{DressesViewController::kFormationShareEvent});
    }

    // Reset once for the two calls that follow: neither the unknown target nor the post may share
    // anything or log an event.
    share().reset();
    kit::Services::standInAnalytics().reset();
    hub->shareFormationImage(board({W, W}), "qq", true);
    drain();
    EXPECT_TRUE(share().shares().empty());
    EXPECT_EQ(nav->topViewController(), hub.get());

    hub->shareFormationImage(board({W, W}), "news", false);
    drain();
    auto* post = dynamic_cast<ReleaseDynamicViewController*>(nav->topViewController());
    ASSERT_TRUE(post);
    ASSERT_TRUE(post->image);
    EXPECT_NEAR(post->image->size().height, 0.7 * ui::Screen::main().bounds().height() + 120, 1 / post->image->scale());
    EXPECT_EQ(post->matchModel, hub->match);
    EXPECT_EQ(post->userBelongToMainTeam, kTeam);
    EXPECT_TRUE(post->hidesBottomBarWhenPushed());
    EXPECT_TRUE(eventIds().empty());
    EXPECT_TRUE(share().shares().empty());
}

TEST_F(HubShareTest, TheOwnBoardsShareIntoAPostReachesTheFormThroughTheHub) {
    // The board asks the stored user whether he may post.
    CurrentUser::get()->save();
    answer({});
    open();
    hub->backTableView()->layoutIfNeeded();
    // Goes the way of a user: open the own board, tap its share icon, then pick the post option by
    // its text in the window. Time is advanced between the steps before the next view is looked
    // for.
    hub->myFormationBtnCicked();
    auto* board = hub->myFormationView();
    ASSERT_TRUE(board && board->shareButtonImageView());
    advance(0.6);
    uitest::tap(*board->shareButtonImageView());
    advance(0.2);
    ui::View* post = uitest::find(*window, "动态");
    ASSERT_TRUE(post);
    uitest::tap(*post);
    advance(1);
    auto* form = dynamic_cast<ReleaseDynamicViewController*>(nav->topViewController());
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->image);
    // The height tells that the own board's shape was asked for; a team board would give W + 120.
    EXPECT_NEAR(form->image->size().height, 0.7 * ui::Screen::main().bounds().height() + 120, 1 / form->image->scale());
    EXPECT_EQ(form->matchModel, hub->match);
}
