// The member row in each of its uses: records built in code, a fixed viewer role and fixed times,
// taps through the UI driver.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "base/DateFormatter.h"
#include "base/DeviceSettings.h"
#include "base/UserDefaults.h"
#include "base/WallClock.h"
#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kivora/common/LocationUtil.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/KivoraFeeListMember.h"
#include "kivora/model/ModelLocation.h"
#include "kivora/model/ModelMatchMember.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/NetTestFixture.h"
#include "kivora/player/KivoraPlayerTableCell.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

// Member lists make a row per index path, by the thousand: a row with its share count must fit
// the views' block pool, or each one comes from malloc's bins and its pages fault in again.
TEST(KivoraPlayerTableCellSize, ARowFitsTheViewsBlockPool) {
    // The row as the pool sees it: its share count (two words) before it.
    using Block = std::array<char, sizeof(KivoraPlayerTableCell) + 2 * sizeof(void*)>;
    EXPECT_TRUE(ui::detail::PoolAllocator<Block>::kPooled) << sizeof(KivoraPlayerTableCell);
}
using Cell = KivoraPlayerTableCell;
using Style = ui::TableViewCellStyle;
constexpr std::int64_t kTeam = 9;
constexpr std::int64_t kViewerId = 13;

base::Date at(const char* text) {
    static const base::DateFormatter f("yyyy-MM-dd HH:mm:ss", "GMT+0800");
    return *f.parse(text);
}

const base::Date kStart = at("2024-06-15 19:00:00");
const base::Date kStamp = at("2024-06-10 09:05:00");  // shown as "06-10 09:05"

std::shared_ptr<ModelMatchMember> member(const std::string& name, bool late = false, bool checkedIn = false) {
    auto m = std::make_shared<ModelMatchMember>();
    m->usersMatchMemberUserInstance = std::make_shared<ModelUser>();
    m->usersMatchMemberUserInstance->userName = name;
    m->attendState = late ? 1 : 0;
    m->matchMemberState = checkedIn ? 1 : 0;
    m->matchStateTime = kStamp;
    return m;
}

std::shared_ptr<ModelTeamPlayer> player(std::int64_t id, const std::string& name, bool captain = false,
                                        bool admin = false) {
    auto p = std::make_shared<ModelTeamPlayer>();
    p->usersId = id;
    p->userName = name;
    p->isCaptain = captain;
    p->isAdmin = admin;
    return p;
}

std::shared_ptr<KivoraFeeListMember> fee(const std::string& name, std::optional<std::string> amount, int state) {
    auto f = std::make_shared<KivoraFeeListMember>();
    f->name = name;
    f->amount = std::move(amount);
    f->state = state;
    f->date = "2024-06-10 09:05:00";
    return f;
}

std::string imageName(const ui::Button* button) {
    if (!button) return "";
    const auto image = button->currentImage();
    return image ? image->name() : "(none)";
}

std::string text(const ui::Label* label) { return label ? label->text() : "(none)"; }

// Records what the row tells, with the analytics events seen before each call.
struct Owner : KivoraPlayerListCellDelegate {
    std::vector<std::string> calls;
    const void* record = nullptr;
    void note(const std::string& call, const void* r) {
        std::string events;
        for (const auto& e : kit::Services::standInAnalytics().events()) events += e.id + " ";
        calls.push_back(events + call);
        record = r;
    }
    void optionClicked(const std::shared_ptr<ModelTeamPlayer>& m) override { note("option", m.get()); }
    void chiDaoClickWithMatchMember(const std::shared_ptr<ModelMatchMember>& m) override { note("late", m.get()); }
    void qianDaoClickWithMatchMember(const std::shared_ptr<ModelMatchMember>& m) override { note("in", m.get()); }
    void qianChuClickWithMatchMember(const std::shared_ptr<ModelMatchMember>& m) override { note("out", m.get()); }
    void deleteMemberFromFinanceDetailTable(const std::shared_ptr<KivoraFeeListMember>& m) override {
        note("remove", m.get());
    }
    void confirmMemberPaymentWithMember(const std::shared_ptr<KivoraFeeListMember>& m) override {
        note("confirm", m.get());
    }
    void deleteMemberFromPaymentTable(const std::shared_ptr<KivoraFeeListMember>& m) override {
        note("delete", m.get());
    }
    void signUpForOtherMember(const std::shared_ptr<ModelMatchMember>& m) override { note("signup", m.get()); }
    void leaveForOtherMember(const std::shared_ptr<ModelMatchMember>& m) override { note("leave", m.get()); }
    void checkInForOtherMember(const std::shared_ptr<ModelMatchMember>& m) override { note("checkin", m.get()); }
};

enum class Viewer { Member, Captain, Admin, AdminElsewhere };

class PlayerCellTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        LocationUtil::resetSharedInstanceForTesting();
        kit::Services::standInAnalytics().reset();
        window = ui::make<ui::Window>(ui::Rect{0, 0, w(), 1000});
        window->makeKeyAndVisible();
        owner = std::make_shared<Owner>();
    }
    void TearDown() override {
        for (auto& v : hosted) v->removeFromSuperview();
        hosted.clear();
        window.reset();
        LocationUtil::resetSharedInstanceForTesting();
        base::DeviceSettings::resetToDefaults();
        NetTestFixture::TearDown();
    }
    static double w() { return widget::screenWidth(); }

    // The stored session and role flags the rows read.
    void viewer(Viewer role) {
        auto user = std::make_shared<ModelUser>();
        user->usersId = kViewerId;
        auto main = std::make_shared<ModelTeam>();
        main->teamId = role == Viewer::AdminElsewhere ? kTeam + 1 : kTeam;
        user->setTeamUserBelongToMainTeamInstance(main);
        user->save();
        auto& store = base::UserDefaults::standard();
        store.setString("isCaptain", role == Viewer::Captain ? "1" : "0");
        store.setInteger("isAdmin", role == Viewer::Admin || role == Viewer::AdminElsewhere ? 1 : 0);
    }

    // Puts the row in the window so the driver's touches reach it, with the owner as delegate.
    std::shared_ptr<Cell> host(std::shared_ptr<Cell> cell, bool withOwner = true) {
        if (withOwner) cell->setDelegate(owner);
        for (auto& v : hosted) v->removeFromSuperview();
        hosted = {cell};
        window->addSubview(cell);
        cell->layoutIfNeeded();
        return cell;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Owner> owner;
    std::vector<std::shared_ptr<ui::View>> hosted;
};

// --- Match-day rows -----------------------------------------------------------------------------

TEST_F(PlayerCellTest, MatchDayRowsShowTheCaptainsControlsByTheTimeWindows) {
    enum Row { A, B };
    struct Case {
        const char* what;
        Row row;
        bool captain;
        base::Date::duration sinceStart;
        bool late, checkedIn, pending;
        const char* checkImage;  // "" for no check button
        bool lateButton;
        const char* name;
        const char* time;  // "(none)" for no time label
    };
    const Case cases[] = {
        {"checked in, in game", A, true, 30min, false, true, true, "btn_signout", false, "老王", "(none)"},
        {"not checked in, in game", A, true, 30min, false, false, true, "btn_signin", true, "老王", "(none)"},
        {"45 minutes before", A, true, -45min, false, false, false, "btn_signin", true, "老王", "(none)"},
        {"74 hours after", A, true, 74h, true, false, false, "btn_signin", true, "老王（迟到）", "(none)"},
        {"past 74 hours, checked in", A, true, 74h + 1s, false, true, true, "btn_signout_gray", false, "老王",
         "(none)"},
        {"past 74 hours", A, true, 74h + 1s, true, false, false, "btn_signin_gray", false, "老王（迟到）", "(none)"},
        {"46 minutes before", A, true, -46min, false, false, true, "", false, "（排队）老王", "06-10 09:05"},
        {"member, queued and late", A, false, 30min, true, true, true, "", false, "（排队）老王（迟到）",
         "06-10 09:05"},
        {"member, not queued", A, false, 30min, true, false, false, "", false, "老王（迟到）", "06-10 09:05"},
        {"leave, in game", B, true, 30min, true, false, false, "btn_signin", false, "老王", "(none)"},
        {"leave, checked in", B, true, -45min, true, true, false, "btn_signout", false, "老王", "(none)"},
        {"leave, past 74 hours", B, true, 75h, false, true, false, "btn_signout_gray", false, "老王", "(none)"},
        {"leave, member", B, false, 30min, true, false, false, "", false, "老王", "06-10 09:05"},
        {"leave, 46 minutes before", B, true, -46min, false, false, false, "", false, "老王", "06-10 09:05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto m = member("老王", c.late, c.checkedIn);
        base::setNow(kStart + c.sinceStart);
        auto cell = c.row == A ? Cell::initDressRoomMemberCellWithStyle(Style::Default, "id", m, kStart, 1, c.captain,
                                                                         c.pending)
                               : Cell::initDressRoomLeaveMemberCellWithStyle(Style::Default, "id", m, kStamp + 1s,
                                                                              kStart, c.captain);
        EXPECT_EQ(imageName(cell->qiandaobutten()), c.checkImage);
        if (*c.checkImage) {
            EXPECT_EQ(cell->qiandaobutten()->frame(), (ui::Rect{w() - 110, 12.5, 70, 25}));
        }
        EXPECT_EQ(cell->chidaoButton() != nullptr, c.lateButton);
        if (cell->chidaoButton()) {
            EXPECT_EQ(uitest::textOf(*cell->chidaoButton()), "迟到");
            EXPECT_EQ(cell->chidaoButton()->frame(), (ui::Rect{w() - 180, 12.5, 70, 25}));
        }
        EXPECT_EQ(text(cell->username()), c.name);
        EXPECT_EQ(text(cell->timeLabel()), c.time);
        if (cell->timeLabel()) {
            EXPECT_EQ(cell->timeLabel()->textColor(), Cell::kGreyText);
            EXPECT_EQ(cell->timeLabel()->frame(), (ui::Rect{w() / 2 + 40, 0, w() / 2 - 55, 50}));
        }
        EXPECT_EQ(cell->backView()->frame().height(), c.row == A ? 50 : 80);
        EXPECT_EQ(cell->matchMemberData(), m);
    }
}

TEST_F(PlayerCellTest, ALeaveAtTheDeadlineIsOverdueAndAWithdrawalSaysSo) {
    struct Case {
        const char* what;
        base::Date::duration deadlineAfterStamp;
        std::int64_t matchState;
        bool overdue;
        const char* reason;
    };
    const Case cases[] = {
        {"at the deadline", 0s, 2, true, "出差"},
        {"after the deadline", -1s, 2, true, "出差"},
        {"before the deadline", 1s, 2, false, "出差"},
        {"withdrew", 1s, 3, false, "(取消报名) 出差"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto m = member("老王", true);
        m->matchState = c.matchState;
        m->leaveReason = "出差";
        auto cell = Cell::initDressRoomLeaveMemberCellWithStyle(Style::Default, "id", m, kStamp + c.deadlineAfterStamp,
                                                                 kStart, false, kStart + 30min);
        ASSERT_TRUE(cell->timeLabel());
        EXPECT_EQ(cell->overdueMark() != nullptr, c.overdue);
        if (cell->overdueMark()) {
            EXPECT_EQ(cell->overdueMark()->image()->name(), "icon_overdue");
            EXPECT_EQ(cell->overdueMark()->frame(), (ui::Rect{w() / 2 + 10, 20, 20, 10}));
        }
        EXPECT_EQ(cell->timeLabel()->textColor(), c.overdue ? Cell::kOverdueText : Cell::kGreyText);
        EXPECT_EQ(text(cell->reasonLabel()), c.reason);
        EXPECT_EQ(text(cell->username()), "老王");
    }
}

TEST_F(PlayerCellTest, OtherMemberRowsOfferTheirOutlinedButtons) {
    auto current = Cell::initDressRoomCurrentMatchOtherListCellWithStyle(Style::Default, "id", member("小李"));
    ASSERT_TRUE(current->signUpBtn() && current->leaveBtn());
    EXPECT_FALSE(current->checkInBtn());
    EXPECT_EQ(uitest::textOf(*current->signUpBtn()), "报名");
    EXPECT_EQ(current->signUpBtn()->frame(), (ui::Rect{w() - 145, 12.5, 45, 25}));
    EXPECT_EQ(current->signUpBtn()->layer().borderColor(), Cell::kGreen);
    EXPECT_EQ(uitest::textOf(*current->leaveBtn()), "请假");
    EXPECT_EQ(current->leaveBtn()->layer().borderColor(), Cell::kOverdueText);
    EXPECT_EQ(current->backView()->frame(), (ui::Rect{0, 0, w() - 20, 50}));

    auto history = Cell::initDressRoomHistoryMatchOtherListCellWithStyle(Style::Default, "id", member("小李"));
    ASSERT_TRUE(history->checkInBtn());
    EXPECT_FALSE(history->signUpBtn());
    EXPECT_EQ(uitest::textOf(*history->checkInBtn()), "签到");
    EXPECT_EQ(history->checkInBtn()->frame(), (ui::Rect{w() - 125, 12.5, 80, 25}));
    EXPECT_EQ(history->checkInBtn()->layer().borderColor(), Cell::kBlue);
}

// --- People ----------------------------------------------------------------------------------------

TEST_F(PlayerCellTest, RosterRowsShowRoleBadgesAndTheCaptainsOptionMark) {
    struct Case {
        const char* what;
        Viewer viewer;
        std::int64_t memberId;
        bool captain, admin;
        const char* badge;
        bool option;
    };
    const Case cases[] = {
        {"captain sees a member", Viewer::Captain, 21, false, false, "(none)", true},
        {"captain's own row", Viewer::Captain, kViewerId, true, false, "队长", false},
        {"administrator sees none", Viewer::Admin, 21, false, true, "管理员", false},
        {"member sees none", Viewer::Member, 21, true, true, "队长", false},
        {"captain and admin: captain only", Viewer::Captain, 22, true, true, "队长", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        viewer(c.viewer);
        auto cell = Cell::initPlayerListTableCellWithStyle(Style::Default, "id", player(c.memberId, "阿强", c.captain,
                                                                                        c.admin),
                                                            3, kTeam);
        EXPECT_EQ(text(cell->roleBadge()), c.badge);
        if (cell->roleBadge()) {
            EXPECT_EQ(cell->roleBadge()->textColor(), c.captain ? Cell::kGreen : Cell::kBlue);
        }
        EXPECT_EQ(cell->optionBtnImageView() != nullptr, c.option);
        if (cell->optionBtnImageView()) {
            EXPECT_EQ(cell->optionBtnImageView()->image()->name(), "icon_manager");
            EXPECT_EQ(cell->optionArea()->frame(), (ui::Rect{w() - 55, 0, 50, 80}));
            EXPECT_EQ(cell->optionBtnImageView()->frame(), (ui::Rect{15, 30, 20, 20}));
        }
        EXPECT_EQ(cell->teamID(), kTeam);
        EXPECT_EQ(cell->memberType(), 3);
    }
}

TEST_F(PlayerCellTest, SearchRowsShowTheMainTeamsAreaAndBadge) {
    auto area = std::make_shared<ModelLocation>();
    area->locationId = 440305;
    area->area = "南山区";
    ASSERT_TRUE(LocationUtil::shareInstance()->insertWithLocation(area));

    auto loner = player(31, "独行侠");
    auto cell = Cell::initPlayerSearchListTableCellWithStyle(Style::Default, "id", loner);
    EXPECT_EQ(text(cell->location()), "");
    EXPECT_FALSE(cell->belongtotheteam());
    EXPECT_FALSE(cell->isTickSelected());

    auto badged = std::make_shared<ModelUser>();  // a plain user, as the feed's search passes
    auto team = std::make_shared<ModelTeam>();
    team->teamAreaId = 440305;
    team->teamImage = "team/9.png";
    badged->setTeamUserBelongToMainTeamInstance(team);
    cell = Cell::initPlayerSearchListTableCellWithStyle(Style::Default, "id", badged);
    EXPECT_EQ(text(cell->location()), "南山区");
    EXPECT_EQ(cell->location()->textAlignment(), ui::TextAlignment::Right);
    ASSERT_TRUE(cell->belongtotheteam());
    EXPECT_EQ(cell->belongtotheteam()->frame(), (ui::Rect{w() - 50, 35, 30, 30}));
    EXPECT_EQ(cell->belongtotheteam()->layer().cornerRadius(), 15);

    team->teamAreaId = 999;  // not in the local tree
    cell = Cell::initPlayerSearchListTableCellWithStyle(Style::Default, "id", badged);
    EXPECT_EQ(text(cell->location()), "");
}

TEST_F(PlayerCellTest, TheCardShowsGenderAgeAndPosition) {
    auto woman = player(41, "阿芳");
    woman->userGender = 0;
    woman->position = 99;  // out of range: no icon
    auto card = Cell::initChangeCaptainListTableCellWithStyle(Style::Default, "id", woman);
    EXPECT_EQ(card->sex()->image()->name(), "bg_sex_nv.png");
    EXPECT_EQ(text(card->userage()), "0");
    EXPECT_FALSE(card->pitchposition()->image());
    EXPECT_FALSE(card->location());  // the area is on the search row only
    EXPECT_EQ(card->backView()->frame(), (ui::Rect{0, 0, w(), 80}));

    auto man = player(42, "阿强");
    man->userGender = 1;
    man->position = 1;
    man->userSignature = "踢球使我快乐";
    card = Cell::initChangeCaptainListTableCellWithStyle(Style::Default, "id", man);
    EXPECT_EQ(card->sex()->image()->name(), "bg_sex_nan.png");
    EXPECT_TRUE(card->pitchposition()->image());
    EXPECT_EQ(text(card->playerssigned()), "踢球使我快乐");
    EXPECT_EQ(card->playerssigned()->textColor(), Cell::kGreyText);
}

TEST_F(PlayerCellTest, TheAgeCountsWholeYearsOfWallClockTime) {
    // Born at 00:30 Shanghai time, which is 16:30 of the day before in UTC.
    const base::Date born = at("1995-06-15 00:30:00");
    struct Case {
        const char* zone;
        const char* now;  // Shanghai time
        long age;
    };
    const Case cases[] = {
        {"Asia/Shanghai", "2024-06-14 00:30:00", 28}, {"Asia/Shanghai", "2024-06-15 00:29:59", 28},
        {"Asia/Shanghai", "2024-06-15 00:30:00", 29}, {"Asia/Shanghai", "2024-06-16 00:30:00", 29},
        {"UTC", "2024-06-14 00:30:00", 28},           {"UTC", "2024-06-15 00:29:59", 28},
        {"UTC", "2024-06-15 00:30:00", 29},           {"UTC", "2024-06-16 00:30:00", 29},
    };
    for (const auto& c : cases) {
        base::DeviceSettings::setTimeZone(c.zone);
        EXPECT_EQ(Cell::ageInYears(born, at(c.now)), c.age) << c.zone << " " << c.now;
    }
    base::DeviceSettings::setTimeZone("Asia/Shanghai");
    EXPECT_EQ(Cell::ageInYears(std::nullopt, at("2024-06-16 00:30:00")), 0);
    // The card shows it for today.
    auto p = player(43, "阿明");
    p->userBirthday = at("1995-06-15 00:30:00");
    auto card = Cell::initChangeCaptainListTableCellWithStyle(Style::Default, "id", p);
    EXPECT_EQ(text(card->userage()), std::to_string(Cell::ageInYears(p->userBirthday, base::now())));
}

TEST_F(PlayerCellTest, MissingRecordsShowEmptyTextsAndThePlaceholder) {
    auto noUser = std::make_shared<ModelMatchMember>();
    auto huge = player(1, std::string(5000, 'x'));
    std::vector<std::shared_ptr<Cell>> cells = {
        Cell::initDressRoomMemberCellWithStyle(Style::Default, "id", noUser, std::nullopt, 0, true, true, kStart),
        Cell::initDressRoomMemberCellWithStyle(Style::Default, "id", nullptr, kStart, 0, true, false, kStart),
        Cell::initDressRoomLeaveMemberCellWithStyle(Style::Default, "id", noUser, std::nullopt, std::nullopt, false,
                                                     kStart),
        Cell::initDressRoomCurrentMatchOtherListCellWithStyle(Style::Default, "id", nullptr),
        Cell::initChangeCaptainListTableCellWithStyle(Style::Default, "id", nullptr),
        Cell::initPlayerListTableCellWithStyle(Style::Default, "id", nullptr, 1, kTeam),
        Cell::initPlayerSearchListTableCellWithStyle(Style::Default, "id", nullptr),
        Cell::initChangeCaptainListTableCellWithStyle(Style::Default, "id", huge),
        Cell::initTeamFinanceTabelMemberTableCellWithStyle(Style::Default, "id", nullptr),
        Cell::initFinanceAlertListMemberCellWithStyle(Style::Default, "id", std::make_shared<KivoraFeeListMember>()),
        Cell::initTeamIncomeDetailMemberTabelCellWithStyle(Style::Default, "id", nullptr),
        Cell::initTeamFinanceIncomeDetailCellWithStyle(Style::Default, "id", std::make_shared<KivoraFeeListMember>(),
                                                       kTeam),
    };
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& cell = cells[i];
        host(cell);
        if (cell->userimage()) { EXPECT_EQ(cell->userimage()->image()->name(), Cell::kPersonPlaceholder); }
        if (i == 7) {
            EXPECT_EQ(cell->username()->frame().width(), w() / 2 - 20);  // cut by the label
        } else {
            EXPECT_EQ(text(cell->username()).find_first_not_of("（排队）"), std::string::npos);
        }
        if (cell->timeLabel()) { EXPECT_EQ(text(cell->timeLabel()), ""); }
        if (cell->reasonLabel()) { EXPECT_EQ(text(cell->reasonLabel()), ""); }
        // Drawing them is safe too; each kind of row has its own picture.
        EXPECT_TRUE(widget::writeShot(cell, "player-cell-missing-records-" + std::to_string(i)));
    }
}

// --- Taps ----------------------------------------------------------------------------------------

TEST_F(PlayerCellTest, TapsReachTheOwnerWithTheRowsRecordAfterTheEvent) {
    viewer(Viewer::Captain);
    auto late = member("老王");
    auto in = member("老张", false, true);
    auto other = member("小李");
    auto roster = player(21, "阿强");
    auto unpaid = fee("阿芳", "25", 1);
    struct Case {
        const char* what;
        std::function<std::shared_ptr<Cell>()> make;
        std::function<ui::View*(Cell&)> control;
        const void* record;
        const char* call;
    };
    const Case cases[] = {
        {"late", [&] { return Cell::initDressRoomMemberCellWithStyle(Style::Default, "id", late, kStart, 1, true,
                                                                     false, kStart); },
         [](Cell& c) -> ui::View* { return c.chidaoButton(); }, late.get(), "1103 late"},
        {"check in", [&] { return Cell::initDressRoomMemberCellWithStyle(Style::Default, "id", late, kStart, 1, true,
                                                                         false, kStart); },
         [](Cell& c) -> ui::View* { return c.qiandaobutten(); }, late.get(), "24 in"},
        {"check out", [&] { return Cell::initDressRoomLeaveMemberCellWithStyle(Style::Default, "id", in, kStart,
                                                                               kStart, true, kStart); },
         [](Cell& c) -> ui::View* { return c.qiandaobutten(); }, in.get(), "out"},
        {"sign up", [&] { return Cell::initDressRoomCurrentMatchOtherListCellWithStyle(Style::Default, "id", other); },
         [](Cell& c) -> ui::View* { return c.signUpBtn(); }, other.get(), "signup"},
        {"leave", [&] { return Cell::initDressRoomCurrentMatchOtherListCellWithStyle(Style::Default, "id", other); },
         [](Cell& c) -> ui::View* { return c.leaveBtn(); }, other.get(), "leave"},
        {"check in other", [&] { return Cell::initDressRoomHistoryMatchOtherListCellWithStyle(Style::Default, "id",
                                                                                              other); },
         [](Cell& c) -> ui::View* { return c.checkInBtn(); }, other.get(), "checkin"},
        {"option", [&] { return Cell::initPlayerListTableCellWithStyle(Style::Default, "id", roster, 3, kTeam); },
         [](Cell& c) -> ui::View* { return c.optionArea(); }, roster.get(), "option"},
        {"remove", [&] { return Cell::initTeamIncomeDetailMemberTabelCellWithStyle(Style::Default, "id", unpaid); },
         [](Cell& c) -> ui::View* { return c.removeArea(); }, unpaid.get(), "remove"},
        {"delete", [&] { return Cell::initTeamFinanceIncomeDetailCellWithStyle(Style::Default, "id", unpaid, kTeam); },
         [](Cell& c) -> ui::View* { return c.deleteArea(); }, unpaid.get(), "delete"},
        {"confirm", [&] { return Cell::initTeamFinanceIncomeDetailCellWithStyle(Style::Default, "id", unpaid, kTeam); },
         [](Cell& c) -> ui::View* { return c.confirmPayButton(); }, unpaid.get(), "confirm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No delegate, and an owner that answers nothing: the tap is ignored.
        auto cell = host(c.make(), false);
        ui::View* control = c.control(*cell);
        ASSERT_TRUE(control);
        uitest::tap(*control);
        auto silent = std::make_shared<KivoraPlayerListCellDelegate>();
        cell->setDelegate(silent);
        uitest::tap(*control);
        EXPECT_TRUE(owner->calls.empty());

        cell->setDelegate(owner);
        kit::Services::standInAnalytics().reset();
        uitest::tap(*control);
        ASSERT_EQ(owner->calls.size(), 1u);
        EXPECT_EQ(owner->calls[0], c.call);
        EXPECT_EQ(owner->record, c.record);
        owner->calls.clear();
    }
}

TEST_F(PlayerCellTest, TheGreyCheckImageDoesNothing) {
    auto cell = host(Cell::initDressRoomMemberCellWithStyle(Style::Default, "id", member("老王"), kStart, 1, true,
                                                             false, kStart + 74h + 1s));
    ASSERT_EQ(imageName(cell->qiandaobutten()), "btn_signin_gray");
    uitest::tap(*cell->qiandaobutten());
    EXPECT_TRUE(owner->calls.empty());
    EXPECT_TRUE(kit::Services::standInAnalytics().events().empty());
}

// --- Finance rows ----------------------------------------------------------------------------------

TEST_F(PlayerCellTest, PaymentRowsShowAmountAndControlsByStateAndRole) {
    struct Case {
        const char* what;
        Viewer viewer;
        int state;
        const char* amount;
        ui::Color colour;
        bool remove, confirm;
    };
    const Case cases[] = {
        {"paid, captain", Viewer::Captain, 0, "+25", Cell::kGreen, true, false},
        {"paid, admin elsewhere", Viewer::AdminElsewhere, 0, "+25", Cell::kGreen, false, false},
        {"paid, member", Viewer::Member, 0, "+25", Cell::kGreen, false, false},
        {"unpaid, captain", Viewer::Captain, 1, "25", Cell::kRed, true, true},
        {"unpaid, admin of the team", Viewer::Admin, 1, "25", Cell::kRed, true, true},
        {"unpaid, admin elsewhere", Viewer::AdminElsewhere, 1, "25", Cell::kRed, false, false},
        {"unpaid, member", Viewer::Member, 1, "25", Cell::kRed, false, false},
    };
    const double half = (w() - 30) / 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        viewer(c.viewer);
        auto cell = Cell::initTeamFinanceIncomeDetailCellWithStyle(Style::Default, "id", fee("阿芳", "25", c.state),
                                                                   kTeam);
        EXPECT_EQ(text(cell->amountLabel()), c.amount);
        EXPECT_EQ(cell->amountLabel()->textColor(), c.colour);
        EXPECT_EQ(cell->deleteArea() != nullptr, c.remove);
        EXPECT_EQ(cell->confirmPayButton() != nullptr, c.confirm);
        EXPECT_EQ(uitest::find(*cell, "删除") != nullptr, c.remove);
        if (cell->deleteArea()) { EXPECT_EQ(cell->deleteArea()->frame(), (ui::Rect{half - 35, 0, 50, 55})); }
        if (cell->confirmPayButton()) {
            EXPECT_EQ(uitest::textOf(*cell->confirmPayButton()), "确认支付");
            EXPECT_EQ(cell->confirmPayButton()->frame(), (ui::Rect{half + 15, 12.5, 70, 30}));
        }
        EXPECT_TRUE(uitest::find(*cell, "2024-06-10"));
        EXPECT_EQ(cell->backView()->frame(), (ui::Rect{15, 0, w() - 30, 55}));
    }
}

TEST_F(PlayerCellTest, ALongPaymentAmountShrinksButNotBelowElevenPoints) {
    viewer(Viewer::Member);
    auto shortAmount = Cell::initTeamFinanceIncomeDetailCellWithStyle(Style::Default, "id", fee("a", "25", 1), kTeam);
    EXPECT_EQ(shortAmount->amountLabel()->font().pointSize(), 18);
    auto longer = Cell::initTeamFinanceIncomeDetailCellWithStyle(Style::Default, "id", fee("a", "12345.5", 1), kTeam);
    EXPECT_LT(longer->amountLabel()->font().pointSize(), 18);
    EXPECT_GE(longer->amountLabel()->font().pointSize(), Cell::kSmallestAmountFont);
    auto huge = Cell::initTeamFinanceIncomeDetailCellWithStyle(Style::Default, "id",
                                                               fee("a", std::string(200, '9'), 1), kTeam);
    EXPECT_EQ(huge->amountLabel()->font().pointSize(), Cell::kSmallestAmountFont);
}

TEST_F(PlayerCellTest, TheEditableFeeRowShowsTheAmountFieldToTheRoleOnly) {
    struct Case {
        const char* amount;
        const char* shown;
    };
    const Case amounts[] = {{"25", "25.0"}, {"12.34", "12.3"}, {"abc", "0.0"}, {"", "0.0"}, {" 7元", "7.0"},
                            {"0x10", "0.0"}, {"nan", "0.0"}, {"-3.25", "-3.2"}};
    viewer(Viewer::Captain);
    for (const auto& c : amounts) {
        auto cell = Cell::initTeamIncomeDetailMemberTabelCellWithStyle(Style::Default, "id", fee("阿芳", c.amount, 1));
        ASSERT_TRUE(cell->amountTextFeild());
        EXPECT_EQ(cell->amountTextFeild()->text(), c.shown) << c.amount;
    }
    auto cell = host(Cell::initTeamIncomeDetailMemberTabelCellWithStyle(Style::Default, "id", fee("阿芳", std::nullopt, 1)));
    ui::TextField& field = *cell->amountTextFeild();
    EXPECT_EQ(field.text(), "0.0");
    EXPECT_EQ(field.frame(), (ui::Rect{w() - 150, 10, 70, 30}));
    EXPECT_EQ(field.keyboardType(), ui::KeyboardType::DecimalPad);
    EXPECT_EQ(cell->removeArea()->frame(), (ui::Rect{w() - 60, 0, 40, 40}));
    // Cleared by the user: the white placeholder at 18 points.
    field.setText("");
    EXPECT_TRUE(field.isPlaceholderShown());
    EXPECT_EQ(field.placeholder(), "0");
    const auto attributes = field.attributedPlaceholder().attributesAt(0);
    EXPECT_EQ(attributes.color, ui::Color::white());
    ASSERT_TRUE(attributes.font);
    EXPECT_EQ(attributes.font->pointSize(), 18);
    // Typed text stays as typed; the owner reads it.
    field.setText("abc");
    EXPECT_EQ(field.text(), "abc");

    viewer(Viewer::Member);
    cell = Cell::initTeamIncomeDetailMemberTabelCellWithStyle(Style::Default, "id", fee("阿芳", "25", 1));
    EXPECT_FALSE(cell->amountTextFeild());
    EXPECT_FALSE(cell->removeArea());
    EXPECT_EQ(text(cell->username()), "阿芳");
}

TEST_F(PlayerCellTest, TickListsMakeTheMarkOnTheFirstTickAndThenOnlyShowOrHideIt) {
    // What the chooser and the reminder pop-up do on a selection.
    const auto toggle = [](Cell& cell) {
        cell.setIsSelected(!cell.isTickSelected());
        if (!cell.selectedImageView()) {
            auto mark = ui::make<ui::ImageView>(ui::Rect{w() - 52, 16, 18, 18});
            mark->setImage(ui::Image::named(Cell::kTickImage));
            cell.contentView().addSubview(mark);
            cell.setSelectedImageView(mark);
        }
        cell.selectedImageView()->setHidden(!cell.isTickSelected());
    };
    for (auto cell : {Cell::initTeamFinanceTabelMemberTableCellWithStyle(Style::Default, "id", fee("阿芳", "25", 1)),
                      Cell::initFinanceAlertListMemberCellWithStyle(Style::Default, "id", fee("阿芳", "25", 1))}) {
        EXPECT_FALSE(cell->isTickSelected());
        EXPECT_FALSE(cell->selectedImageView());
        ASSERT_TRUE(cell->tickCircle());
        EXPECT_EQ(cell->tickCircle()->frame(), (ui::Rect{w() - 52, 16, 18, 18}));
        EXPECT_EQ(cell->tickCircle()->cornerRadius(), 9);
        toggle(*cell);
        const auto mark = cell->selectedImageView();
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->image()->name(), "icon_select");
        EXPECT_FALSE(mark->isHidden());
        toggle(*cell);
        toggle(*cell);
        toggle(*cell);
        EXPECT_EQ(cell->selectedImageView(), mark);
        EXPECT_TRUE(mark->isHidden());
        EXPECT_EQ(uitest::findAllOfType<ui::ImageView>(cell->contentView()).size(),
                  2u);  // the avatar and the one mark
    }
    auto alert = Cell::initFinanceAlertListMemberCellWithStyle(Style::Default, "id", fee("阿芳", "25", 1));
    EXPECT_EQ(text(alert->amountLabel()), "25");
    EXPECT_EQ(alert->amountLabel()->textColor(), Cell::kRed);
    EXPECT_EQ(alert->contentView().backgroundColor(), ui::Color::clear());
}

// --- A picture for a person -----------------------------------------------------------------------

class UsesTable : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    std::vector<std::function<std::shared_ptr<Cell>()>> rows;
    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(rows.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath& path) override {
        return rows[path.row]();
    }
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath& path) override {
        return rows[path.row]()->frame().height();
    }
};

TEST_F(PlayerCellTest, ATableOfEveryUseIsDrawnForAPerson) {
    viewer(Viewer::Captain);
    auto late = member("老王", true);
    auto queued = member("小刘", true);
    auto leave = member("阿东");
    leave->matchState = 3;
    leave->leaveReason = "家里有事";
    auto captain = player(21, "队长阿强", true);
    auto admin = player(22, "管理员阿芳", false, true);
    admin->userGender = 0;
    admin->position = 3;
    admin->userSignature = "中场发动机";
    auto table = std::make_shared<UsesTable>();
    const auto S = Style::Default;
    table->rows = {
        [=] { return Cell::initDressRoomMemberCellWithStyle(S, "id", late, kStart, 1, true, false, kStart); },
        [=] { return Cell::initDressRoomMemberCellWithStyle(S, "id", member("老张", false, true), kStart, 1, true,
                                                            false, kStart); },
        [=] { return Cell::initDressRoomMemberCellWithStyle(S, "id", queued, kStart, 1, false, true, kStart); },
        [=] { return Cell::initDressRoomLeaveMemberCellWithStyle(S, "id", leave, kStamp, kStart, false, kStart); },
        [=] { return Cell::initDressRoomCurrentMatchOtherListCellWithStyle(S, "id", member("小李")); },
        [=] { return Cell::initDressRoomHistoryMatchOtherListCellWithStyle(S, "id", member("小李")); },
        [=] { return Cell::initChangeCaptainListTableCellWithStyle(S, "id", admin); },
        [=] { return Cell::initPlayerListTableCellWithStyle(S, "id", captain, 1, kTeam); },
        [=] { return Cell::initPlayerListTableCellWithStyle(S, "id", admin, 3, kTeam); },
        [=] { return Cell::initPlayerSearchListTableCellWithStyle(S, "id", captain); },
        [=] { return Cell::initTeamFinanceTabelMemberTableCellWithStyle(S, "id", fee("阿芳", "25", 1)); },
        [=] { return Cell::initFinanceAlertListMemberCellWithStyle(S, "id", fee("阿芳", "25", 1)); },
        [=] { return Cell::initTeamIncomeDetailMemberTabelCellWithStyle(S, "id", fee("阿芳", "25", 1)); },
        [=] { return Cell::initTeamFinanceIncomeDetailCellWithStyle(S, "id", fee("阿芳", "25", 1), kTeam); },
        [=] { return Cell::initTeamFinanceIncomeDetailCellWithStyle(S, "id", fee("老王", "120", 0), kTeam); },
    };
    auto view = ui::make<ui::TableView>(ui::Rect{0, 0, w(), 1000}, ui::TableViewStyle::Plain);
    view->setBackgroundColor(widget::colors::kBackground);
    view->setDataSource(std::weak_ptr<ui::TableViewDataSource>(table));
    view->setDelegate(std::weak_ptr<ui::TableViewDelegate>(table));
    window->addSubview(view);
    hosted = {view};
    view->reloadData();
    view->layoutIfNeeded();
    drain();
    EXPECT_EQ(view->visibleCells().size(), table->rows.size());
    EXPECT_TRUE(widget::writeShot(view, "player-table-cell-uses"));
}

}  // namespace
