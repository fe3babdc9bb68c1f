/*
 * Exercises the home page's team card: where its parts sit, which taps reach the owner, what an
 * update shows with and without a team, and how the background stretches on a pull. The fixture
 * builds a fresh 375 × 214 card for each test and points the image host at a local stub server, so
 * a test can serve its own pictures. Taps are recorded by a small owner object, and the last test
 * writes the card's looks out as shots.
 */
#include "kivora/team/TeamView.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "kit/KitTestFixture.h"
#include "kivora/common/KivoraIndicator.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "testing/StubServer.h"
#include "testing/UIDriver.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"

namespace {

// Both protocols write into one list, so a test can compare the order of calls across them as well
// as their content.
struct Owner : TeamViewDelegate, KRIndicatorProtocol {
    std::vector<std::string> calls;
    void teamClick(ui::ImageView&) override { calls.push_back("team"); }
    void tabBarButtonClicked(ui::View& item) override { calls.push_back(std::to_string(item.tag())); }
};

std::shared_ptr<WrapperTeamAllInfo> teamInfo(std::int64_t id, const std::string& name, const std::string& image) {
    auto info = std::make_shared<WrapperTeamAllInfo>();
    info->teamInfo = std::make_shared<ModelTeam>();
    info->teamInfo->teamId = id;
    info->teamInfo->teamName = name;
    info->teamInfo->teamImage = image;
    return info;
}

class TeamViewTest : public kit::KitTestFixture {
protected:
    void SetUp() override {
        KitTestFixture::SetUp();
        // Set before the card exists, so that its loads go to the stub. A team image of logo/9.png
        // is then requested as /img/logo/9.png.
        setenv("KIVORA_IMAGE_HOST", (server.baseUrl() + "img/").c_str(), 1);
        view = TeamView::initMainPageTeamViewWithFrame({0, 0, 375, 214});
    }
    void TearDown() override {
        unsetenv("KIVORA_IMAGE_HOST");
        KitTestFixture::TearDown();
    }
    // Declared before view and therefore destroyed after it, so the server outlives the fixture's
    // hold on the card.
    uitest::StubServer server;
    std::shared_ptr<TeamView> view;
};

TEST_F(TeamViewTest, LogoNameAndShortcutsArePlacedOnTheCard) {
    EXPECT_EQ(view->backgroundImageView()->frame(), (ui::Rect{0, 0, 375, 214}));
    // Centred: (375 - 60) / 2 = 157.5. The logo ends at y = 95, and the name starts 8 further
    // down.
    EXPECT_EQ(view->teamLogo()->frame(), (ui::Rect{157.5, 35, 60, 60}));
    EXPECT_DOUBLE_EQ(view->teamLogo()->layer().cornerRadius(), 30);
    EXPECT_GT(view->teamNameLabel()->frame().y(), 95);
    EXPECT_EQ(view->teamNameLabel()->frame(), (ui::Rect{80, 103, 215, 16}));
    EXPECT_EQ(view->titleIndicator()->frame(), (ui::Rect{0, 154, 375, 60}));
    for (int tag : {TeamView::kPlayersTag, TeamView::kTacticsTag, TeamView::kFundTag})
        EXPECT_NE(view->titleIndicator()->viewWithTag(tag), nullptr) << tag;
    EXPECT_NE(uitest::find(*view, "球员"), nullptr);
    EXPECT_NE(uitest::find(*view, "战术板"), nullptr);
    EXPECT_NE(uitest::find(*view, "队费"), nullptr);
}

TEST_F(TeamViewTest, TapsReachTheOwner) {
    auto owner = std::make_shared<Owner>();
    view->setDelegate(owner);
    view->titleIndicator()->setKRIndecatorDelegate(owner);
    uitest::tap(*view->teamLogo());
    uitest::tap(*view->titleIndicator()->viewWithTag(1001));
    uitest::tap(*view->titleIndicator()->viewWithTag(1002));
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"team", "1001", "1002"}));

    // Without an owner a tap is harmless.
    owner.reset();
    uitest::tap(*view->teamLogo());
}

TEST_F(TeamViewTest, UpdateShowsTheTeamOrTheCreateOrJoinState) {
    // The 6 × 6 size identifies the served picture once it has arrived.
    auto png = ui::Image::filled({6, 6}, ui::Color::green())->pngData();
    uitest::Reply reply;
    reply.body.assign(png.begin(), png.end());
    reply.contentType = "image/png";
    server.route("GET", "/img/logo/9.png", reply);
    const auto placeholder = ui::Image::named(TeamView::kLogoPlaceholder);

    view->updateUI(teamInfo(9, "星河FC", "logo/9.png"));
    EXPECT_EQ(view->teamNameLabel()->text(), "星河FC");
    // The load finishes later, so the test waits until the logo is neither null nor the
    // placeholder.
    ASSERT_TRUE(runUntil([&] { return view->teamLogo()->image() && view->teamLogo()->image() != placeholder; }));
    EXPECT_EQ(view->teamLogo()->image()->size(), (ui::Size{6, 6}));

    // No team record, a zero id or no reply at all: the invitation to create or join one.
    const std::shared_ptr<WrapperTeamAllInfo> none[] = {teamInfo(0, "旧队", "logo/9.png"),
                                                        std::make_shared<WrapperTeamAllInfo>(), nullptr};
    for (const auto& info : none) {
        // Showing a real team before each case means the case must itself clear the name and logo,
        // not inherit the cleared state from the one before. The first case keeps a name and image
        // beside id 0, so the id alone has to decide.
        view->updateUI(teamInfo(9, "星河FC", "logo/9.png"));
        view->updateUI(info);
        EXPECT_EQ(view->teamNameLabel()->text(), TeamView::kNoTeamName);
        EXPECT_EQ(view->teamLogo()->image(), placeholder);
    }
}

TEST_F(TeamViewTest, PullingDownStretchesTheBackgroundAndLettingGoRestoresIt) {
    struct Case {
        float offset;
        double scale;
        double ty;
    };
    // x = (offset + 20) / (0.8 × 214); scale 1 - x, moved by x × 214 × 0.5.
    const double h = 214;
    // For -100, x = -80 / 171.2 ≈ -0.467, which gives a scale of 1.467 and a shift of -0.467 × 107
    // ≈ -50.
    const Case cases[] = {
        {-100, 1 + 80 / (0.8 * h), -40 / 0.8},
        {-20.5f, 1 + 0.5 / (0.8 * h), -0.25 / 0.8},
        {-60, 1 + 40 / (0.8 * h), -20 / 0.8},
    };
    auto& image = *view->backgroundImageView();
    for (const auto& c : cases) {
        view->topViewImageSizeAdjustWithOffset(c.offset);
        const auto t = image.transform();
        EXPECT_NEAR(t.a, c.scale, 1e-6) << c.offset;
        EXPECT_NEAR(t.d, c.scale, 1e-6) << c.offset;
        EXPECT_NEAR(t.ty, c.ty, 1e-4) << c.offset;
        EXPECT_EQ(t.b, 0);
        EXPECT_EQ(t.tx, 0);
    }
    // The same offset twice gives the same picture: the stretch does not build on itself.
    view->topViewImageSizeAdjustWithOffset(-100);
    const auto once = image.transform();
    view->topViewImageSizeAdjustWithOffset(-100);
    EXPECT_EQ(image.transform(), once);

    // -20 is the edge where x reaches 0. Each offset follows a real stretch, so identity proves a
    // reset and not merely an untouched picture.
    for (float offset : {-20.f, 0.f, 35.f}) {
        view->topViewImageSizeAdjustWithOffset(-80);
        view->topViewImageSizeAdjustWithOffset(offset);
        EXPECT_TRUE(image.transform().isIdentity()) << offset;
    }
}

// Only the result of writeShot is checked; no pixels are compared here.
TEST_F(TeamViewTest, PicturesOfTheHomeCard) {
    view->updateUI(nullptr);
    EXPECT_TRUE(widget::writeShot(view, "team-home-card-empty"));
    view->updateUI(teamInfo(9, "星河FC", ""));
    EXPECT_TRUE(widget::writeShot(view, "team-home-card"));
    view->topViewImageSizeAdjustWithOffset(-100);
    EXPECT_TRUE(widget::writeShot(view, "team-home-card-stretched"));
}

}  // namespace
