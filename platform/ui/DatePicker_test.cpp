#include "ui/DatePicker.h"

#include <gtest/gtest.h>

#include "testing/core/Fixture.h"
#include "ui/Make.h"

namespace ui {
namespace {

base::Date at(long long seconds) { return base::Date{} + std::chrono::seconds(seconds); }

class DatePickerTest : public uitest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        picker->addTarget([this](Control&) { ++changes; }, ControlEvents::ValueChanged);
    }
    std::shared_ptr<DatePicker> picker = make<DatePicker>();
    int changes = 0;
};

TEST_F(DatePickerTest, DateStaysWithinTheLimits) {
    struct Case {
        std::optional<long long> min, max;
        long long set, expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, 500, 500},
        {1000, std::nullopt, 500, 1000},
        {std::nullopt, 2000, 2500, 2000},
        {1000, 2000, 1500, 1500},
        {1000, 2000, 1000, 1000},
        {1000, 2000, 2000, 2000},
        {3000, 2000, 2500, 2000},  // crossed limits: the maximum wins
    };
    for (const auto& c : cases) {
        picker->setMinimumDate(c.min ? std::optional(at(*c.min)) : std::nullopt);
        picker->setMaximumDate(c.max ? std::optional(at(*c.max)) : std::nullopt);
        picker->setDate(at(c.set));
        EXPECT_EQ(picker->date(), at(c.expected)) << c.set;
    }
    EXPECT_EQ(changes, 0) << "code changes are silent";
}

TEST_F(DatePickerTest, NewLimitsPullTheCurrentDateIn) {
    picker->setDate(at(100));
    picker->setMinimumDate(at(200));
    EXPECT_EQ(picker->date(), at(200));
    picker->setMinimumDate(std::nullopt);
    picker->setMaximumDate(at(150));
    EXPECT_EQ(picker->date(), at(150));
}

TEST_F(DatePickerTest, UserPicksAreClampedAndReportedWhenTheyChangeTheDate) {
    picker->setDate(at(1500));
    picker->setMinimumDate(at(1000));
    picker->setMaximumDate(at(2000));
    picker->pickDate(at(5000));
    EXPECT_EQ(picker->date(), at(2000));
    EXPECT_EQ(changes, 1);
    picker->pickDate(at(9000));  // clamped to the same date: nothing changed
    EXPECT_EQ(changes, 1);
}

TEST_F(DatePickerTest, CountDownIsWholeMinutesWithinADay) {
    picker->setDatePickerMode(DatePickerMode::CountDownTimer);
    for (auto [given, kept] : {std::pair{90.0, 60.0}, std::pair{-5.0, 0.0}, std::pair{1e9, 86340.0}}) {
        picker->setCountDownDuration(given);
        EXPECT_EQ(picker->countDownDuration(), kept);
    }
    picker->pickCountDownDuration(600);
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace ui
