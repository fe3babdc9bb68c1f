#include "kivora/player/ChampionshipTableViewCell.h"

#include <gtest/gtest.h>

#include <chrono>

#include "base/Calendar.h"
#include "base/WallClock.h"
#include "kivora/common/LocationUtil.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelChampionship.h"
#include "kivora/player/ChampionshipHeadCell.h"
#include "kivora/player/KivoraChanpionShipCellDelegate.h"
#include "kivora/player/PVPdetailCell.h"
#include "testing/UIDriver.h"
#include "testing/core/Fixture.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableView.h"

namespace {

using Cell = ChampionshipTableViewCell;
using Maker = std::shared_ptr<Cell> (*)(ui::TableViewCellStyle, const std::string&, std::shared_ptr<ModelChampionship>);
using namespace std::chrono_literals;

// Answers only the news and ranking taps, as the list tabs page does.
struct NewsAndRankingOwner : KivoraChanpionShipCellDelegate {
    std::vector<std::string> taps;
    void championShipInfoLabelClicked(const std::shared_ptr<ModelChampionship>& m) override {
        taps.push_back("news " + m->championshipName);
    }
    void rankChartLabelClicked(const std::shared_ptr<ModelChampionship>& m) override {
        taps.push_back("ranking " + m->championshipName);
    }
};

struct FullOwner : NewsAndRankingOwner {
    void attentionChampion(ChampionshipTableViewCell& cell, const std::shared_ptr<ModelChampionship>& m,
                           int index) override {
        taps.push_back("follow " + m->championshipName + " " + std::to_string(index) +
                       (&cell == seen ? " same card" : ""));
    }
    const Cell* seen = nullptr;
};

class ChampionshipCardTest : public uitest::Fixture {
protected:
    static base::Date day(int y, int m, int d, int h = 0) { return base::Calendar().date(y, m, d, h).value(); }
    static std::shared_ptr<ModelChampionship> championship(std::optional<base::Date> start, std::optional<base::Date> end,
                                                           std::int64_t isFollow = 0) {
        auto c = std::make_shared<ModelChampionship>();
        c->championshipId = 801;
        c->championshipName = "城市业余联赛";
        c->championshipAreaId = 440305;
        c->timeStart = start;
        c->timeEnd = end;
        c->isFollow = isFollow;
        return c;
    }
    static std::shared_ptr<Cell> card(std::shared_ptr<ModelChampionship> c, bool followedList = false) {
        Maker make = followedList ? &Cell::initMainChampionShipListCelllWithStyle : &Cell::initChampionShipListCelllWithStyle;
        return make(ui::TableViewCellStyle::Default, Cell::kReuseIdentifier, std::move(c));
    }
    static std::string imageName(const std::shared_ptr<ui::Image>& image) { return image ? image->name() : ""; }
    static std::string follow(const Cell& c) {
        const ui::Button& b = c.attentionBtn();
        return b.currentTitle() + " " + imageName(b.currentImage()) +
               (b.currentTitleColor() == Cell::kFollowColor ? " orange" : b.currentTitleColor() == Cell::kSoft ? " grey" : " ?");
    }
};

TEST_F(ChampionshipCardTest, TheFollowButtonByVariantAndRecord) {
    const struct {
        bool followedList;
        std::int64_t isFollow;
        const char* shown;
    } cases[] = {
        {false, 0, "关注 icon_addfavorite_league orange"},   {false, 1, "已关注 icon_isattention_league grey"},
        {false, 2, "已关注 icon_isattention_league grey"},   {false, -1, "关注 icon_addfavorite_league orange"},
        {true, 0, "已关注 icon_isattention_league orange"},  {true, 1, "已关注 icon_isattention_league grey"},
        {true, -1, "关注 icon_addfavorite_league orange"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.followedList) + " " + std::to_string(c.isFollow));
        auto cell = card(championship(std::nullopt, std::nullopt, c.isFollow), c.followedList);
        EXPECT_EQ(follow(*cell), c.shown);
        EXPECT_EQ(cell->isAttention(), c.followedList);
        EXPECT_EQ(cell->lineHeight(), c.followedList ? 15.f : 0.f);
        EXPECT_EQ(cell->model()->isFollow, c.isFollow) << "building the card changes no record";
    }
}

TEST_F(ChampionshipCardTest, UpdateCollectionButtonFlipsTheButtonAndTheSharedRecord) {
    auto record = championship(std::nullopt, std::nullopt, 0);
    auto cell = card(record);
    ASSERT_EQ(follow(*cell), "关注 icon_addfavorite_league orange");
    cell->updateCollectionButton();
    EXPECT_EQ(follow(*cell), "已关注 icon_isattention_league grey");
    EXPECT_EQ(record->isFollow, 1);
    cell->updateCollectionButton();
    EXPECT_EQ(follow(*cell), "关注 icon_addfavorite_league orange");
    EXPECT_EQ(record->isFollow, 0);
    EXPECT_EQ(cell->button(Cell::kNewsTag).currentTitle(), "资讯") << "only the follow button changes";
}

TEST_F(ChampionshipCardTest, PhaseOfCardAndBannerOnTheClock) {
    const base::Date now = base::now();
    const struct {
        const char* name;
        std::optional<base::Date> start, end;
        const char* text;
        ui::Color color;
        const char* badge;
    } cases[] = {
        {"starting exactly now", now, now + 24h, "报名中", ui::Color::rgb(70, 109, 0), "icon_champaship_baoming"},
        {"between start and end", now - 1s, now + 24h, "进行中", ui::Color::rgb(0, 85, 109), "icon_champaship_jinxing"},
        {"ending exactly now", now - 24h, now, "进行中", ui::Color::rgb(0, 85, 109), "icon_champaship_jinxing"},
        {"end passed", now - 48h, now - 1s, "已结束", ui::Color::rgb(90, 90, 90), "icon_champaship_pver"},
        {"no dates", std::nullopt, std::nullopt, "报名中", ui::Color::rgb(70, 109, 0), "icon_champaship_baoming"},
        {"started, no end", now - 24h, std::nullopt, "进行中", ui::Color::rgb(0, 85, 109), "icon_champaship_jinxing"},
    };
    ui::TableView table;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = card(championship(c.start, c.end));
        EXPECT_EQ(cell->championShipStateLabel().text(), c.text);
        EXPECT_EQ(cell->time().backgroundColor(), c.color);
        auto banner = ChampionshipHeadCell::cellWithTableView(table);
        banner->updateUI(championship(c.start, c.end));
        EXPECT_EQ(imageName(banner->status().image()), c.badge);
    }
    // Taken when filled: the card keeps its phase as the clock moves on.
    auto cell = card(championship(now + 1h, now + 2h));
    base::setNow(now + 3h);
    EXPECT_EQ(cell->championShipStateLabel().text(), "报名中");
    cell->updateUI(cell->model());
    EXPECT_EQ(cell->championShipStateLabel().text(), "已结束");
}

TEST_F(ChampionshipCardTest, DatesWithoutTheEndYearAndMissingParts) {
    EXPECT_EQ(Cell::getTimeWith(day(2015, 6, 1), day(2015, 7, 15)), "2015-06-01~07-15");
    EXPECT_EQ(Cell::getTimeWith(day(2015, 12, 20), day(2016, 1, 10)), "2015-12-20~01-10");
    EXPECT_EQ(Cell::getTimeWith(day(2015, 12, 20, 23), std::nullopt), "2015-12-20");
    EXPECT_EQ(Cell::getTimeWith(std::nullopt, day(2016, 1, 10)), "~01-10");
    EXPECT_EQ(card(championship(day(2015, 6, 1), day(2015, 7, 15)))->time().text(), "2015-06-01~07-15");
}

TEST_F(ChampionshipCardTest, TheStatusBoxHoldsItsWholeDateBesideTheTitle) {
    const double w = widget::screenWidth();
    const struct {
        std::optional<base::Date> start, end;
    } cases[] = {{day(2026, 11, 1), day(2026, 12, 15)}, {day(2015, 12, 20), std::nullopt}, {std::nullopt, std::nullopt}};
    for (const auto& c : cases) {
        auto cell = card(championship(c.start, c.end));
        // Filled again with a longer date: the box grows with it.
        cell->updateUI(championship(day(2026, 11, 1), day(2026, 12, 15)));
        for (const auto& shown : {card(championship(c.start, c.end)), cell}) {
            SCOPED_TRACE(shown->time().text());
            const ui::Label& time = shown->time();
            const ui::Rect box = shown->championShipStateView().frame();
            EXPECT_LE(time.sizeThatFits({1e6, 20}).width, time.frame().width());
            EXPECT_GE(box.width(), Cell::kStatusBoxWidth);
            EXPECT_DOUBLE_EQ(box.maxX(), w - 10);  // the right margin stays
            EXPECT_DOUBLE_EQ(shown->championShipStateLabel().frame().width(), box.width());
            EXPECT_LE(shown->title().frame().maxX(), box.x());
            EXPECT_LE(shown->dizhi().frame().maxX(), box.x());
        }
    }
}

TEST_F(ChampionshipCardTest, TheAreaLineNamesTheAreaOrStaysEmpty) {
    LocationUtil::resetSharedInstanceForTesting();
    auto areas = LocationUtil::shareInstance();
    ASSERT_TRUE(areas);
    std::vector<std::shared_ptr<ModelLocation>> tree;
    for (auto [id, name, belong] : {std::tuple{440000, "广东省", 0}, {440300, "深圳市", 440000}, {440305, "南山区", 440300}}) {
        tree.push_back(std::make_shared<ModelLocation>());
        tree.back()->locationId = id;
        tree.back()->area = name;
        tree.back()->belong = belong;
    }
    ASSERT_TRUE(areas->insertWithLocations(tree).allWritten());
    auto known = championship(std::nullopt, std::nullopt);
    EXPECT_EQ(card(known)->dizhi().text(), "深圳市 南山区");
    auto unknown = championship(std::nullopt, std::nullopt);
    unknown->championshipAreaId = 999999;
    EXPECT_EQ(card(unknown)->dizhi().text(), "");
    EXPECT_EQ(card(unknown)->title().text(), "城市业余联赛");
    LocationUtil::resetSharedInstanceForTesting();
}

TEST_F(ChampionshipCardTest, TapsGoToTheOwnerAndAnUnansweredOneDoesNothing) {
    auto cell = card(championship(std::nullopt, std::nullopt));
    auto partial = std::make_shared<NewsAndRankingOwner>();
    cell->setChampionShipCellDelegate(partial);
    for (int tag : {Cell::kNewsTag, Cell::kRankingTag, Cell::kFollowTag}) uitest::tap(cell->button(tag));
    EXPECT_EQ(partial->taps, (std::vector<std::string>{"news 城市业余联赛", "ranking 城市业余联赛"}));
    EXPECT_EQ(follow(*cell), "关注 icon_addfavorite_league orange");

    auto full = std::make_shared<FullOwner>();
    full->seen = cell.get();
    cell->setChampionShipCellDelegate(full);
    uitest::tap(cell->attentionBtn());
    EXPECT_EQ(full->taps, std::vector<std::string>{"follow 城市业余联赛 0 same card"});

    // The owner is held weakly: a gone owner leaves the taps unanswered.
    full.reset();
    partial.reset();
    EXPECT_FALSE(cell->championShipCellDelegate());
    uitest::tap(cell->button(Cell::kNewsTag));
}

TEST_F(ChampionshipCardTest, IsNowBeforDateBesideTheScheduleRowsOperation) {
    const base::Date now = base::now();
    const struct {
        base::Date date;
        bool card, scheduleRow;
    } cases[] = {{now - 1ms, false, true}, {now, true, false}, {now + 1ms, true, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(Cell::isNowBeforDate(c.date), c.card);
        EXPECT_EQ(ChampionshipHeadCell::isNowBeforDate(c.date), c.card);
        EXPECT_EQ(PVPdetailCell::isNowBeforDate(c.date), c.scheduleRow);
    }
    EXPECT_TRUE(Cell::isNowBeforDate(std::nullopt));
}

TEST_F(ChampionshipCardTest, TheBannerPutsTheBadgeAboveThePosterOnItsStrip) {
    ui::TableView table;
    auto banner = ChampionshipHeadCell::cellWithTableView(table);
    const auto& order = banner->contentView().subviews();
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back().get(), &banner->status());
    EXPECT_EQ(banner->title().backgroundColor(), ui::Color::rgb(58, 58, 58, 0.5));
    EXPECT_EQ(banner->reuseIdentifier(), "ChampionshipHeadCellID");
    banner->updateUI(championship(std::nullopt, std::nullopt));
    EXPECT_EQ(banner->title().text(), "城市业余联赛");
    EXPECT_EQ(imageName(banner->bgImage().image()), "liansai_bg_qinghua.jpg");
}

TEST_F(ChampionshipCardTest, UpdateUIShowsAnotherRecordWithThePlaceholderPoster) {
    auto cell = card(championship(std::nullopt, std::nullopt, 1));
    auto other = championship(day(2015, 6, 1), day(2015, 7, 15));
    other->championshipName = "青年杯";
    other->championshipImage = "/img/poster.jpg";
    cell->updateUI(other);
    EXPECT_EQ(cell->model(), other);
    EXPECT_EQ(cell->title().text(), "青年杯");
    EXPECT_EQ(cell->time().text(), "2015-06-01~07-15");
    EXPECT_EQ(cell->championShipStateLabel().text(), "已结束");
    EXPECT_EQ(imageName(cell->bgImage().image()), "img_leaguepost.jpg");
}

TEST_F(ChampionshipCardTest, Pictures) {
    const base::Date now = base::now();
    const double w = widget::screenWidth(), row = Cell::kPanelHeight + 20;
    auto sheet = ui::make<ui::View>(ui::Rect{0, 0, w, 3 * row + ChampionshipHeadCell::kHeight * w / 320});
    sheet->setBackgroundColor(Cell::kRowColor);
    std::shared_ptr<Cell> cards[] = {
        card(championship(now + 24h, now + 240h, 0)),
        card(championship(now - 24h, now + 240h, 1)),
        card(championship(now - 480h, now - 240h, 0), true),
    };
    double y = 0;
    for (auto& c : cards) {
        c->setFrame({0, y, w, row});
        sheet->addSubview(c);
        y += row;
    }
    ui::TableView table;
    auto banner = ChampionshipHeadCell::cellWithTableView(table);
    banner->updateUI(championship(now - 24h, now + 240h));
    banner->setFrame({0, y, w, banner->frame().height()});
    sheet->addSubview(banner);
    EXPECT_TRUE(widget::writeShot(sheet, "championship-cards"));
}

}  // namespace
