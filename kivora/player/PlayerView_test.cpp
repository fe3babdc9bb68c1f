#include "kivora/player/PlayerView.h"

#include <gtest/gtest.h>

#include <chrono>

#include "base/Calendar.h"
#include "kit/StandInShare.h"
#include "kivora/common/KivoraProgressBar.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelPlayerData.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperAdvanceUser.h"
#include "kivora/player/PlayerViewTesting.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

std::shared_ptr<WrapperAdvanceUser> record(std::int64_t height, std::int64_t weight, std::int64_t attended,
                                           std::int64_t matches, std::int64_t signups) {
    auto u = std::make_shared<WrapperAdvanceUser>();
    u->data = std::make_shared<ModelUser>();
    u->data->usersId = 9;
    u->data->userName = "王五";
    u->data->userSignature = "踢球";
    u->data->userHeight = height;
    u->data->userWeight = weight;
    u->data->position = 3;
    u->mainTeamAttendCount = attended;
    u->mainTeamMatchCount = matches;
    u->mainTeamSignupCount = signups;
    return u;
}

}  // namespace

class PlayerViewTest : public PlayerPageTest {};

TEST_F(PlayerViewTest, FiguresAsShown) {
    struct Row {
        const char* name;
        std::shared_ptr<WrapperAdvanceUser> user;
        bool loggedIn;
        const char *age, *position, *height, *weight, *bmi, *activity, *attendance;
        float activityProgress, attendanceProgress;
    } rows[] = {
        {"no profile", nullptr, true, "未知", "CF", "0.00", "0", "0", "0场/0场", "0场/0场", 0, 0},
        {"175 cm, 70 kg", record(175, 70, 4, 10, 8), true, "未知", "CMF", "1.75", "70", "22.9", "4场/10场", "4场/8场",
         0.4f, 0.5f},
        {"more attendances than matches", record(180, 0, 12, 10, 0), true, "未知", "CMF", "1.80", "0", "0.0",
         "12场/10场", "12场/0场", 1, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const auto f = PlayerView::figuresFor(r.user.get(), r.loggedIn);
        EXPECT_EQ(f.age, r.age);
        EXPECT_EQ(f.position, r.position);
        EXPECT_EQ(f.height, r.height);
        EXPECT_EQ(f.weight, r.weight);
        EXPECT_EQ(f.bmi, r.bmi);
        EXPECT_EQ(f.activity, r.activity);
        EXPECT_EQ(f.attendance, r.attendance);
        EXPECT_FLOAT_EQ(f.activityProgress, r.activityProgress);
        EXPECT_FLOAT_EQ(f.attendanceProgress, r.attendanceProgress);
    }
}

TEST_F(PlayerViewTest, AgeCountsTheBirthdayOfThisYear) {
    // A fixed today, 2026-03-05 10:00 in the device zone, whatever the date of the run.
    const base::Calendar calendar;
    const base::Date today = calendar.date(2026, 3, 5, 10).value();
    struct Row {
        int year, month, day;
        const char* age;
    } rows[] = {
        {2006, 3, 6, "19"},   // tomorrow
        {2006, 3, 5, "20"},   // today
        {2006, 3, 4, "20"},   // yesterday
        {2004, 2, 29, "22"},  // a leap day, past this year
        {2006, 12, 31, "19"},
    };
    auto u = record(0, 0, 0, 0, 0);
    for (const Row& r : rows) {
        u->data->userBirthday = calendar.date(r.year, r.month, r.day, 23, 30);
        EXPECT_EQ(PlayerView::figuresFor(u.get(), true, today).age, r.age) << r.year << "-" << r.month << "-" << r.day;
    }
    EXPECT_EQ(PlayerView::figuresFor(u.get(), false, today).age, "0") << "a guest sees no age";
}

TEST_F(PlayerViewTest, GuestViewerSeesBlanksWrittenIntoTheRecord) {
    auto u = record(175, 70, 0, 0, 0);
    auto header = PlayerView::initPersonalViewWithUserModel(u);
    EXPECT_EQ(u->data->userName, " ") << "the shared record itself";
    EXPECT_EQ(u->data->userSignature, "");
    const auto& f = header->figures();
    EXPECT_EQ(f.age, "0");
    EXPECT_EQ(f.position, "CF");
    EXPECT_EQ(f.height, "0.00");
    EXPECT_EQ(f.weight, "0");
    EXPECT_EQ(f.bmi, "0");
    EXPECT_FALSE(header->bottomButtonView()) << "a guest is not player 9";
    EXPECT_FALSE(header->shareArea());
}

TEST_F(PlayerViewTest, OwnPageSharesItsPicture) {
    signIn(7);
    auto page = std::make_shared<PlayerViewController>();
    page->userID = "7";
    routeProfile(7, uitest::Reply::json(profile(7)));
    show(page, true);
    widget::writeShot(window, "player-own-tab");
    auto* header = page->playerView();
    ASSERT_TRUE(header->shareArea());
    ASSERT_TRUE(header->bottomButtonView());
    EXPECT_EQ(header->activityBar()->progress(), 0.4f);
    header->composeSharePicture();
    ASSERT_TRUE(header->shareContainer());
    EXPECT_FALSE(header->personShareImageView()->isHidden());
    ASSERT_TRUE(advanceUntil([] { return kit::Services::standInShare().openSheet().has_value() ||
                                         !kit::Services::standInShare().shares().empty(); }));
    auto sheet = kit::Services::standInShare().openSheet();
    const auto content = sheet ? sheet->content : kit::Services::standInShare().shares().back().content;
    EXPECT_NE(content.title.find("王五"), std::string::npos) << content.title;
    auto picture = ui::Image::decode(content.image);
    ASSERT_TRUE(picture);
    const double w = header->bounds().width();
    const double scale = ui::Screen::main().scale();
    EXPECT_NEAR(picture->size().width * picture->scale(), w * scale, 1);
    EXPECT_NEAR(picture->size().height * picture->scale(), header->shareContainer()->bounds().height() * scale, 1);
    kit::Services::standInShare().cancelSheet();
}

TEST_F(PlayerViewTest, OtherPlayersPageWithFollowAndChat) {
    signIn(7);
    auto page = std::make_shared<PlayerViewController>();
    page->userID = "7", page->isSub = true, page->sourceVC = 1;
    routeProfile(7, uitest::Reply::json(profile(7, 1)));
    show(page);
    auto* header = page->playerView();
    EXPECT_FALSE(header->shareArea()) << "the own page opened from a list loses its share button";
    ASSERT_TRUE(header->followBtn());
    EXPECT_TRUE(page->chartView());
    widget::writeShot(window, "player-other");
}
