/*
 * Checks what the hub's sign-up table shows for a given server reply: section shapes, strip texts,
 * member cells, the top headers and pictures of the whole screen. A test fills a Reply, hands it
 * to answer(), then calls open() for a new hub or reload() for one already open, and questions the
 * hub's table methods directly. Several tests replay a crowd at 60 and at 30 minutes to the start,
 * because members are dealt to the sections differently on the two sides of the mark.
 */
#include <gtest/gtest.h>

#include "kivora/common/WidgetShots.h"
#include "kivora/dressroom/DressesHubTesting.h"
#include "kivora/match/KivoraEventDetailView.h"
#include "kivora/player/KivoraPlayerTableCell.h"
#include "testing/ListDriver.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"

using namespace hubtest;

namespace {

// Rows, header and row heights of the hub's table, section by section.
struct Shape {
    std::vector<int> rows;
    // A section that gives no header height is stored as -1, which can't be mistaken for a real
    // height of 0.
    std::vector<double> headers;
};

Shape shapeOf(DressesViewController& hub) {
    auto& table = *hub.backTableView();
    Shape s;
    for (int section = 0; section < hub.numberOfSections(table); ++section) {
        s.rows.push_back(hub.numberOfRows(table, section));
        s.headers.push_back(hub.heightForHeader(table, section).value_or(-1));
    }
    return s;
}

// The label text of a section's strip.
std::string stripText(DressesViewController& hub, int section) {
    auto strip = hub.headerViewForSection(section);
    std::string text;
    // The first non-empty label met in the walk wins; a later one, such as the sign-up limit, is
    // passed over because text is filled by then.
    uitest::forEachView(*strip, [&](ui::View& v) {
        if (auto* label = dynamic_cast<ui::Label*>(&v); label && text.empty() && !label->text().empty())
            text = label->text();
    });
    return text;
}

}  // namespace

class HubTableTest : public HubTest {
protected:
    // Six members and two others. Before the mark, sections 3 to 6 list 3, 2, 1 and 0 rows. From
    // the mark, 21 and 25, whose last number is 1, move to section 6: one leaves section 3 and one
    // leaves section 4, which gives 2, 1, 1 and 2.
    Reply crowd(double minutesToStart, std::int64_t type = 7) {
        Reply r;
        r.matchType = type;
        r.minutesToStart = minutesToStart;
        r.members = {{kMe, 0, 0}, {21, 0, 1}, {22, 4, 0}, {23, 1, 0}, {24, 2, 0}, {25, 3, 1}};
        r.others = {{31, 404, 0}, {32, 404, 0}};
        return r;
    }
};

TEST_F(HubTableTest, SectionsRowsAndHeightsOfAGameAndAnActivityAroundTheMark) {
    // Measured from the default description, which crowd() leaves untouched, so the expected
    // height is computed rather than written down.
    const double notes = KivoraEventDetailView::descriptionHeight(Reply().description);
    const struct {
        const char* name;
        std::int64_t type;
        double minutes;
        Shape shape;
    } cases[] = {
        {"game before the mark", 7, 60, {{0, 0, 0, 3, 2, 1, 0}, {120, 200, notes, 25, 25, 25, 25}}},
        {"game from the mark", 7, 30, {{0, 0, 0, 2, 1, 1, 2}, {120, 200, notes, 25, 25, 25, 25}}},
        {"activity before the mark", 128, 60, {{0, 0, 0, 3, 2, 1, 0}, {75, 165, 0, 25, 25, 25, 25}}},
        {"activity from the mark", 128, 30, {{0, 0, 0, 2, 1, 1, 2}, {75, 165, 0, 25, 25, 25, 25}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answer(crowd(c.minutes, c.type));
        // One hub goes through the four cases: the first opens it and the others reload it, so a
        // leftover from the case before would show as a wrong shape.
        if (!hub) open(); else reload();
        const Shape s = shapeOf(*hub);
        EXPECT_EQ(s.rows, c.shape.rows);
        EXPECT_EQ(s.headers, c.shape.headers);
        auto& table = *hub->backTableView();
        EXPECT_EQ(hub->heightForRow(table, {3, 0}), 50);
        EXPECT_EQ(hub->heightForRow(table, {4, 0}), 80);
        EXPECT_EQ(hub->heightForFooter(table, 1), 0);
        EXPECT_EQ(hub->heightForFooter(table, 3), 15);
        // An activity's section 2 header is 0 high, yet the description's own height is still
        // reported in full.
        EXPECT_EQ(hub->getMatchDescriptionHeight(), notes);
    }
}

TEST_F(HubTableTest, StripsCountTheirListsAndSectionSixCountsTheOthersBeforeTheMark) {
    viewer(true);
    answer(crowd(60));
    open();
    EXPECT_EQ(stripText(*hub, 3), " 报名 （3）");
    EXPECT_EQ(stripText(*hub, 4), " 请假 （2）");
    EXPECT_EQ(stripText(*hub, 5), "    待定 （1）");
    EXPECT_EQ(stripText(*hub, 6), " 其他 （2）");
    // The strip counts two others while the section lists no rows for them, so its number can't be
    // taken from numberOfRows().
    EXPECT_EQ(hub->numberOfRows(*hub->backTableView(), 6), 0);
    EXPECT_TRUE(uitest::find(*hub->headerViewForSection(3), "限额0人"));
    // The label factory moves a left-aligned label asked for at x 0 to x 10.
    auto strip = hub->headerViewForSection(3);
    auto* count = dynamic_cast<ui::Label*>(uitest::find(*strip, " 报名 （3）"));
    ASSERT_TRUE(count);
    EXPECT_EQ(count->frame().origin.x, 10);

    answer(crowd(30));
    reload();
    // The same crowd past the mark: section 3 now counts the 2 members still missing, and section
    // 6 the 2 present in place of the others.
    EXPECT_EQ(stripText(*hub, 3), " 未到 （2）");
    EXPECT_EQ(stripText(*hub, 4), "    请假 （1）");
    EXPECT_EQ(stripText(*hub, 6), " 出勤 （2）");

    // An activity's sign-up strip has no limit.
    answer(crowd(60, 128));
    reload();
    EXPECT_FALSE(uitest::find(*hub->headerViewForSection(3), "限额0人"));
}

TEST_F(HubTableTest, MembersBeyondTheLimitShowQueuedAndEveryRowIsTaggedAndNew) {
    viewer(true);
    Reply r;
    r.upperLimit = 12;
    for (std::int64_t i = 0; i < 14; ++i) r.members.push_back({100 + i, 0, 0});
    r.minutesToStart = 60;
    answer(r);
    open();
    auto& table = *hub->backTableView();
    ASSERT_EQ(hub->numberOfRows(table, 3), 14);
    // The two ends and both sides of the limit: with 12 places, row 11 is the last one inside and
    // row 12 the first queued.
    for (int row : {0, 11, 12, 13}) {
        SCOPED_TRACE(row);
        auto cell = std::dynamic_pointer_cast<KivoraPlayerTableCell>(hub->cellForRow(table, {3, row}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->isPending(), row >= 12);
        EXPECT_EQ(cell->reuseIdentifier(), DressesViewController::kMemberReuseIdentifier);
        EXPECT_EQ(cell->delegate().get(), static_cast<KivoraPlayerListCellDelegate*>(hub.get()));
        if (cell->qiandaobutten()) {
            EXPECT_EQ(cell->qiandaobutten()->tag(), row);
        }
        // A second request for the same row gives another cell; the first is still held, so the
        // two addresses can't coincide.
        EXPECT_NE(cell, hub->cellForRow(table, {3, row}));
    }
    // Ids start at 100, so row 12 is member 112, and the name carries the queued prefix.
    EXPECT_TRUE(uitest::find(*hub->cellForRow(table, {3, 12}), std::string("（排队）球员112")));
}

TEST_F(HubTableTest, AMembersRowsShowWhenEachAnsweredAndALateLeaveIsMarked) {
    // The start is 2026-12-17 10:00 in the server's zone, the end of sign-up two hours before it.
    Reply r;
    r.members = {{kMe, 0, 0}, {21, 2, 0}, {22, 3, 0}, {23, 2, 0}};
    r.answerTimes = {{kMe, "2026-12-15 21:30:00"},
                     {21, "2026-12-16 09:05:00"},
                     {22, "2026-12-17 08:00:00"},
                     {23, "2026-12-17 09:40:00"}};
    answer(r);
    open();
    auto& table = *hub->backTableView();
    auto row = [&](int section, int index) {
        return std::dynamic_pointer_cast<KivoraPlayerTableCell>(hub->cellForRow(table, {section, index}));
    };
    auto signedUp = row(3, 0);
    ASSERT_TRUE(signedUp && signedUp->timeLabel());
    EXPECT_EQ(signedUp->timeLabel()->text(), "12-15 21:30");
    EXPECT_EQ(signedUp->timeLabel()->textColor(), KivoraPlayerTableCell::kGreyText);

    // The leaves lie on both sides of the end of sign-up, 12-17 08:00: the day before is in time,
    // exactly 08:00 already counts as late, and so does 09:40. Year and seconds aren't shown.
    const struct {
        int index;
        const char* time;
        bool overdue;
    } leaves[] = {{0, "12-16 09:05", false}, {1, "12-17 08:00", true}, {2, "12-17 09:40", true}};
    ASSERT_EQ(hub->numberOfRows(table, 4), 3);
    for (const auto& c : leaves) {
        SCOPED_TRACE(c.time);
        auto leave = row(4, c.index);
        ASSERT_TRUE(leave && leave->timeLabel());
        EXPECT_EQ(leave->timeLabel()->text(), c.time);
        EXPECT_EQ(leave->overdueMark() != nullptr, c.overdue);
        EXPECT_EQ(leave->timeLabel()->textColor(),
                  c.overdue ? KivoraPlayerTableCell::kOverdueText : KivoraPlayerTableCell::kGreyText);
    }
    // Down to the leave rows.
    uitest::ListDriver::scrollTo(table, {0, table.contentSize().height - table.bounds().height()});
    drain();
    EXPECT_TRUE(widget::writeShot(hub->view(), "hub-member-answer-times"));
}

TEST_F(HubTableTest, HeadersAreMadeAnewAndTheNewestIsKept) {
    answer(crowd(60));
    open();
    auto first = hub->headerViewForSection(0);
    auto second = hub->headerViewForSection(0);
    // Both headers are still held here, so different addresses do mean two views.
    EXPECT_NE(first, second);
    EXPECT_EQ(hub->eventHeaderView(), second.get());
    EXPECT_EQ(hub->eventHeaderView()->eventDetailViewDelegate().get(),
              static_cast<KivoraEventDetailViewProtocol*>(hub.get()));
    hub->headerViewForSection(1);
    EXPECT_EQ(hub->eventInfoView()->signUpNumberLabel()->text(), "3人报名");
    EXPECT_EQ(hub->eventInfoView()->canceledNumberLabel()->text(), "1人取消报名");

    // No owner on an activity's header; no statistics for a hub opened as neither current nor past.
    answer(crowd(60, 128));
    reload();
    hub->headerViewForSection(0);
    EXPECT_EQ(hub->eventHeaderView()->eventDetailViewDelegate(), nullptr);
    // Changed without a reload: the next request for the header builds it from the type as it is
    // then.
    hub->dressRoomType = 2;
    hub->headerViewForSection(1);
    EXPECT_EQ(hub->eventInfoView()->signUpNumberLabel()->text(), "");
}

// Asserts just that each picture is written, not how it looks. The replies are copied from one
// another, so a field holds until it is changed; the activity starts from the first reply, not
// from the past one, and so takes over neither its negative minutes nor its status.
TEST_F(HubTableTest, Pictures) {
    viewer(true);
    Reply before;
    // The members answered with 0 fill the three places by themselves, which leaves rows to be
    // queued in the second picture.
    before.upperLimit = 3;
    before.minutesToStart = 60;
    before.members = {{kMe, 0, 0}, {21, 0, 0}, {22, 0, 0}, {23, 4, 0}, {24, 4, 0}, {25, 2, 0}, {26, 1, 0}};
    before.others = {{31, 404, 0}};
    answer(before);
    open();
    drain();
    EXPECT_TRUE(widget::writeShot(hub->view(), "hub-captain-before-the-mark"));
    // Down to the queued rows.
    auto& table = *hub->backTableView();
    uitest::ListDriver::scrollTo(table, {0, table.contentSize().height - table.bounds().height()});
    drain();
    EXPECT_TRUE(widget::writeShot(hub->view(), "hub-captain-queued-rows"));

    Reply from = before;
    from.minutesToStart = 20;
    from.members = {{kMe, 0, 1}, {21, 0, 0}, {22, 0, 1}, {25, 2, 0}, {26, 1, 0}};
    answer(from);
    reload();
    drain();
    EXPECT_TRUE(widget::writeShot(hub->view(), "hub-captain-from-the-mark"));

    Reply past = from;
    past.minutesToStart = -180;
    past.teamAStatus = 1;
    answer(past);
    reload();
    drain();
    EXPECT_TRUE(widget::writeShot(hub->view(), "hub-history"));

    Reply activity = before;
    activity.matchType = 128;
    activity.description = "年终聚餐";
    answer(activity);
    reload();
    drain();
    EXPECT_TRUE(widget::writeShot(hub->view(), "hub-activity"));
}
