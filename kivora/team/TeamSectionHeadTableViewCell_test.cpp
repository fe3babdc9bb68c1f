#include "kivora/team/TeamSectionHeadTableViewCell.h"

#include <gtest/gtest.h>

#include "kivora/common/WidgetShots.h"
#include "kivora/net/NetTestFixture.h"
#include "kivora/team/FootBallTeamViewControllerTesting.h"
#include "testing/InputDriver.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

namespace {

struct Owner : TeamSectionHeadTableViewCellDelegate {
    std::vector<std::string> calls;
    void moreClick() override { calls.push_back("more"); }
    void nearByClick() override { calls.push_back("nearBy"); }
};
// Implements neither operation.
struct Silent : TeamSectionHeadTableViewCellDelegate {};

class SectionHeadTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        window = ui::make<ui::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window.reset();
        NetTestFixture::TearDown();
    }
    std::shared_ptr<TeamSectionHeadTableViewCell> shown(bool isTeam, int type, std::weak_ptr<TeamSectionHeadTableViewCellDelegate> d) {
        auto header = TeamSectionHeadTableViewCell::loadFromInterfaceFile();
        header->setIsTEAM(isTeam);
        header->setSectionType(type);
        header->setDelegate(std::move(d));
        window->addSubview(header);
        header->layoutIfNeeded();
        return header;
    }
    std::shared_ptr<ui::Window> window;
};

TEST_F(SectionHeadTest, EachTypeShowsItsTitleAndLinks) {
    struct Case {
        bool isTeam;
        int type;
        const char* title;  // nullptr: hidden
        bool more, middle, rule;
        // After a finger on the more link's place, then on the centred link's (which spans the
        // header, so it takes both when it shows).
        std::vector<std::string> taps;
    };
    const Case cases[] = {
        {true, 0, "推荐球队", true, false, true, {"more"}},
        {false, 0, "推荐球员", true, false, true, {"more"}},
        {true, 1, "附近球队", false, false, true, {}},
        {false, 1, "附近球员", false, false, true, {}},
        {true, 2, nullptr, false, true, false, {"nearBy", "nearBy"}},
        {false, 7, nullptr, false, true, false, {"nearBy", "nearBy"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.isTeam ? " teams" : " players"));
        auto owner = std::make_shared<Owner>();
        auto header = shown(c.isTeam, c.type, owner);
        EXPECT_EQ(!header->nameLabel()->isHidden(), c.title != nullptr);
        if (c.title) { EXPECT_EQ(header->nameLabel()->text(), c.title); }
        EXPECT_EQ(!header->moreLabel()->isHidden(), c.more);
        EXPECT_EQ(!header->middleLabel()->isHidden(), c.middle);
        EXPECT_EQ(!header->linView()->isHidden(), c.rule);
        uitest::tap(*header->moreLabel());
        uitest::tap(*header->middleLabel());
        EXPECT_EQ(owner->calls, c.taps);
        const bool tight = c.type > 1;
        EXPECT_EQ(header->margins(), tight ? (TeamSectionHeadTableViewCell::Margins{5, 5, 5})
                                           : (TeamSectionHeadTableViewCell::Margins{0, 10, 0}));
        EXPECT_EQ(header->backView()->frame().origin.x, tight ? 5 : 0);
        EXPECT_EQ(header->backView()->layer().cornerRadius(), tight ? 5 : 0);
        if (c.type == 0 && c.isTeam) { EXPECT_TRUE(widget::writeShot(header, "section-header-recommended")); }
        if (c.type == 2) { EXPECT_TRUE(widget::writeShot(header, "section-header-centred")); }
        header->removeFromSuperview();
    }
}

TEST_F(SectionHeadTest, AStripShowsNothingAndTakesNoTap) {
    auto owner = std::make_shared<Owner>();
    auto header = shown(false, 0, owner);  // was a recommended header before: reused
    header->showAsStrip();
    EXPECT_TRUE(header->nameLabel()->isHidden());
    EXPECT_TRUE(header->moreLabel()->isHidden());
    EXPECT_TRUE(header->middleLabel()->isHidden());
    EXPECT_TRUE(header->linView()->isHidden());
    uitest::tap(*header->moreLabel());
    uitest::tap(*header->middleLabel());
    EXPECT_TRUE(owner->calls.empty());
}

TEST_F(SectionHeadTest, ADelegateWithoutTheOperationsGetsNothing) {
    auto silent = std::make_shared<Silent>();
    auto recommended = shown(true, 0, silent);
    auto centred = shown(true, 2, silent);
    uitest::tap(*recommended->moreLabel());
    uitest::tap(*centred->middleLabel());
    centred->setNoticeStr("加载更多球队");
    EXPECT_EQ(centred->middleLabel()->text(), "加载更多球队");
    SUCCEED();
}

class FindPageTest : public findpage::Fixture {};

TEST_F(FindPageTest, HeadersAreTypedByTheListShownAndFewRecommendationsHaveNoMore) {
    for (bool isTeam : {true, false}) {
        open(isTeam);
        ui::TableView& table = *page->mainTableView();
        auto first = std::dynamic_pointer_cast<TeamSectionHeadTableViewCell>(page->viewForHeader(table, 0));
        auto second = std::dynamic_pointer_cast<TeamSectionHeadTableViewCell>(page->viewForHeader(table, 1));
        ASSERT_TRUE(first && second);
        EXPECT_NE(first, page->viewForHeader(table, 0)) << "a fresh header each time";
        EXPECT_EQ(first->nameLabel()->text(), isTeam ? "推荐球队" : "推荐球员");
        EXPECT_EQ(second->nameLabel()->text(), isTeam ? "附近球队" : "附近球员");
        EXPECT_EQ(page->heightForHeader(table, 0), 50);
        EXPECT_EQ(page->heightForHeader(table, 1), 50);

        // The fixture's answer holds three recommendations.
        page->moreClick();
        EXPECT_NE(uitest::find(*page->view(), isTeam ? FootBallTeamViewController::kNoMoreTeams
                                                       : FootBallTeamViewController::kNoMorePlayers),
                  nullptr);

        page->searchTextField()->setText("青松");
        ASSERT_TRUE(uitest::pressReturn(*page->searchTextField()));
        auto searchFirst = std::dynamic_pointer_cast<TeamSectionHeadTableViewCell>(page->viewForHeader(table, 0));
        auto searchSecond = std::dynamic_pointer_cast<TeamSectionHeadTableViewCell>(page->viewForHeader(table, 1));
        // Too low for a title: a bare strip, with no more link cut in half.
        EXPECT_TRUE(searchFirst->middleLabel()->isHidden() && searchFirst->nameLabel()->isHidden() &&
                    searchFirst->moreLabel()->isHidden());
        EXPECT_EQ(searchFirst->margins(), (TeamSectionHeadTableViewCell::Margins{0, 10, 0}));
        EXPECT_FALSE(searchSecond->middleLabel()->isHidden());
        EXPECT_TRUE(searchSecond->nameLabel()->isHidden());
        EXPECT_EQ(page->heightForHeader(table, 0), 20);
        EXPECT_EQ(page->heightForHeader(table, 1), 50);
        close();
    }
}

}  // namespace
