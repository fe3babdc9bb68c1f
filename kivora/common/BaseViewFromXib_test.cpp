/*
 * Checks the static helpers on small hand-made views and fixed dates: rescaling, loading by file
 * name, rounding and the age text. Inputs are picked so that a mix-up of width and height, of
 * label and label subclass, or of month and day changes the result. The loading test registers its
 * own interface file and removes it at the end.
 */
#include "kivora/common/BaseViewFromXib.h"

#include <gtest/gtest.h>

#include "base/Calendar.h"
#include "testing/core/Fixture.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"

namespace {

class BaseViewFromXibTest : public uitest::Fixture {};

class BadgeLabel : public ui::Label {
public:
    using ui::Label::Label;
};

TEST_F(BaseViewFromXibTest, RescalingMultipliesFramesAndOnlyPlainLabelFonts) {
    auto plain = ui::make<ui::Label>(ui::Rect{10, 20, 100, 30});
    // Starts from a named bold font, so the check below sees both the change to the system font
    // and the new size.
    plain->setFont(*ui::Font::named("HelveticaNeue-Bold", 14));
    auto badge = ui::make<BadgeLabel>(ui::Rect{0, 0, 20, 20});
    badge->setFont(ui::Font::systemFont(10));
    auto box = ui::make<ui::View>(ui::Rect{1, 2, 3, 4});

    BaseViewFromXib::autoLayoutWith({plain, badge, box, nullptr}, 375.0 / 320);
    // The same expression as the argument above, 1.171875, so the expected frames can be compared
    // exactly.
    const double s = 375.0 / 320;
    EXPECT_EQ(plain->frame(), (ui::Rect{10 * s, 20 * s, 100 * s, 30 * s}));
    EXPECT_EQ(plain->font(), ui::Font::systemFont(14 * s)) << "a plain label takes the system font";
    EXPECT_EQ(badge->frame(), (ui::Rect{0, 0, 20 * s, 20 * s}));
    EXPECT_EQ(badge->font(), ui::Font::systemFont(10)) << "a label subclass keeps its font";
    EXPECT_EQ(box->frame(), (ui::Rect{1 * s, 2 * s, 3 * s, 4 * s}));
}

TEST_F(BaseViewFromXibTest, LoadingAFileGivesItsFirstTopLevelObject) {
    class Header : public BaseViewFromXib {};
    auto first = ui::make<Header>();
    // The loader hands out the captured object on each load, which lets the checks compare
    // pointers. The second object shows that only the first is returned.
    ui::InterfaceFiles::registerFile("HeaderViewX", [first](ui::Responder*) {
        return ui::InterfaceFiles::Objects{first, ui::make<ui::View>()};
    });
    EXPECT_EQ(BaseViewFromXib::viewFromXibName<Header>("HeaderViewX"), first);
    EXPECT_EQ(BaseViewFromXib::viewFromXibName("HeaderViewX"), first);
    EXPECT_EQ(BaseViewFromXib::viewFromXibName<ui::Label>("HeaderViewX"), nullptr) << "not the type asked for";
    EXPECT_EQ(BaseViewFromXib::viewFromXibName("NoSuchFileX"), nullptr);
    ui::InterfaceFiles::unregisterFile("HeaderViewX");
}

TEST_F(BaseViewFromXibTest, CornerRadiusIsHalfTheWidth) {
    // Not square on purpose: half the width is 30, half the height would be 20.
    auto avatar = ui::make<ui::View>(ui::Rect{0, 0, 60, 40});
    BaseViewFromXib::setcornerRadius({avatar});
    EXPECT_EQ(avatar->layer().cornerRadius(), 30);
    EXPECT_TRUE(avatar->clipsToBounds());
}

TEST_F(BaseViewFromXibTest, AgeCountsWholeYearsByMonthAndDay) {
    const base::Calendar calendar;
    const base::Date today = *calendar.date(2026, 6, 15, 9, 30);
    struct Case {
        int year, month, day;
        std::string age;
    };
    // The July and May rows show that the month decides before the day: 1 July has a smaller day
    // than the 15th yet is still to come, 31 May a larger one yet is past.
    const std::vector<Case> cases = {
        {1990, 6, 15, "36"},  // the birthday itself
        {1990, 6, 16, "35"},  // tomorrow
        {1990, 6, 14, "36"},
        {1990, 7, 1, "35"},
        {1990, 5, 31, "36"},
        {2026, 6, 15, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BaseViewFromXib::ageWithDateOfBirth(calendar.date(c.year, c.month, c.day), today), c.age)
            << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(BaseViewFromXib::ageWithDateOfBirth(std::nullopt, today), "未知");
}

}  // namespace
