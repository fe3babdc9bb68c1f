/*
 * Tests the finance row through the labels it exposes, with records built from JSON so that the
 * models' conversions are exercised together with the layout. A table of cases covers sign,
 * colour, outstanding line and height, and further tests check the text lines and the shrinking of
 * long amounts. The last test writes pictures of the three layouts for a person to look at.
 */
#include "kivora/finance/KivoraTeamFinanceDetailTableCell.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kivora/common/KRLabel.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/finance/KivoraFinanceUnitModel.h"
#include "kivora/finance/KivoraMyFundUnitModel.h"
#include "testing/UIFixture.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

using nlohmann::json;
using Cell = KivoraTeamFinanceDetailTableCell;

// The helpers return finished rows, since a cell reads its record only while it is being
// constructed.
class KivoraTeamFinanceDetailTableCellTest : public uitest::UIFixture {
protected:
    static std::shared_ptr<Cell> unitRow(const json& data) {
        return std::make_shared<Cell>(ui::TableViewCellStyle::Default, Cell::kReuseIdentifier,
                                      std::make_shared<KivoraFinanceUnitModel>(data));
    }
    static std::shared_ptr<Cell> feeRow(const json& data) {
        return std::make_shared<Cell>(ui::TableViewCellStyle::Default, Cell::kReuseIdentifier,
                                      std::make_shared<KivoraMyFundUnitModel>(data));
    }
    // The defaults describe a settled unit with 8 people done and 2 not. The date carries a time
    // of day so that the tests can see it cut down to the day.
    static json unit(int type, json amount, json due = "0") {
        return {{"description", "三月"}, {"type", type}, {"amount", amount}, {"due", due}, {"done", 8},
                {"undone", 2}, {"date", "2016-03-05 20:15:00"}};
    }
};

// The expected colour and sign follow from the category for team units, and from the state for own
// fees.
TEST_F(KivoraTeamFinanceDetailTableCellTest, AmountSignColourOutstandingLineAndHeight) {
    struct Case {
        const char* name;
        std::shared_ptr<Cell> row;
        std::string amount;
        ui::Color colour;
        std::optional<std::string> outstanding;
        double height;
    };
    // Codes 100 and 101 show that parity decides the sign beyond the small codes too. The due
    // amount comes as the text "12.5", the number 0 and an empty text, and only the first gives an
    // outstanding line. The "+-5" case pins that a fee item gets its plus even before a negative
    // amount.
    const Case cases[] = {
        {"sponsorship", unitRow(unit(2, 300)), "+300", Cell::kIncomeColor, std::nullopt, 95},
        {"pitch booking", unitRow(unit(1, -80)), "-80", Cell::kExpenseColor, std::nullopt, 95},
        {"other income", unitRow(unit(100, 40)), "+40", Cell::kIncomeColor, std::nullopt, 95},
        {"other expense", unitRow(unit(101, -40)), "-40", Cell::kExpenseColor, std::nullopt, 95},
        {"fee item, outstanding", unitRow(unit(0, 200, "12.5")), "+200", Cell::kIncomeColor, "未收款：12.5", 110},
        {"fee item, settled", unitRow(unit(0, 200, 0)), "+200", Cell::kIncomeColor, std::nullopt, 110},
        {"fee item, negative", unitRow(unit(0, -5, "")), "+-5", Cell::kIncomeColor, std::nullopt, 110},
        {"own fee, unpaid", feeRow({{"fundDesc", "三月队费"}, {"state", 1}, {"amount", 50}}), "50", Cell::kExpenseColor,
         std::nullopt, 95},
        {"own fee, paid", feeRow({{"fundDesc", "三月队费"}, {"state", 0}, {"amount", 50}}), "50", Cell::kIncomeColor,
         std::nullopt, 95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Asserted rather than expected, because the next lines dereference the label.
        ASSERT_NE(c.row->amountLabel(), nullptr);
        EXPECT_EQ(c.row->amountLabel()->text(), c.amount);
        EXPECT_EQ(c.row->amountLabel()->textColor(), c.colour);
        EXPECT_EQ(c.row->outstandingLabel() != nullptr, c.outstanding.has_value());
        // Both sides are tested so that a missing label is reported by the expectation above and
        // does not crash the loop.
        if (c.outstanding && c.row->outstandingLabel()) {
            EXPECT_EQ(c.row->outstandingLabel()->text(), *c.outstanding);
        }
        EXPECT_EQ(c.row->rowHeight(), c.height);
        EXPECT_EQ(c.row->backView().frame().height(), c.height);
        EXPECT_EQ(c.row->reuseIdentifier(), "teamFinanceCell");
        EXPECT_EQ(c.row->selectionStyle(), ui::TableViewCellSelectionStyle::None);
    }
}

// Also checks which optional views stay null: a single unit has neither a head count nor an arrow.
TEST_F(KivoraTeamFinanceDetailTableCellTest, TheLinesOfEachLayout) {
    const auto item = unitRow(unit(0, 200, "12.5"));
    EXPECT_EQ(item->descriptionLabel()->text(), "三月");
    EXPECT_EQ(item->secondLineLabel()->text(), "类别：队费");
    EXPECT_EQ(item->dateLabel()->text(), "时间：2016-03-05");
    EXPECT_EQ(item->headCountLabel()->text(), "人数：8人已收款 ｜ 2人未收款");
    ASSERT_NE(item->arrowView(), nullptr);
    // Comparing the images is not enough, since two null images would be equal; the next
    // expectation rules that out.
    EXPECT_EQ(item->arrowView()->image(), ui::Image::named(Cell::kArrowImage));
    EXPECT_NE(item->arrowView()->image(), nullptr);

    const auto single = unitRow(unit(5, -120));
    EXPECT_EQ(single->secondLineLabel()->text(), "类别：聚餐");
    EXPECT_EQ(single->headCountLabel(), nullptr);
    EXPECT_EQ(single->arrowView(), nullptr);

    // State 2 shows that any state other than 0 counts as unpaid, not just 1.
    const auto unpaid = feeRow({{"fundDesc", "三月队费"}, {"state", 2}, {"amount", 50}});
    EXPECT_EQ(unpaid->secondLineLabel()->text(), "状态：未交");
    EXPECT_EQ(feeRow({{"state", 0}})->secondLineLabel()->text(), "状态：已交");
    // An empty object leaves the date unset, and the caption must still appear, with nothing after
    // it.
    EXPECT_EQ(feeRow(json::object())->dateLabel()->text(), "时间：") << "an unset day shows empty";

    // No record: an empty row, no crash.
    const auto none = std::make_shared<Cell>(ui::TableViewCellStyle::Default, Cell::kReuseIdentifier,
                                             std::shared_ptr<KivoraFinanceUnitModel>());
    // The panel and its height exist even without a record; only the labels are left out.
    EXPECT_EQ(none->amountLabel(), nullptr);
    EXPECT_EQ(none->rowHeight(), 95);
}

// Amounts are passed as text here, because they have more digits than a 64-bit integer can hold.
TEST_F(KivoraTeamFinanceDetailTableCellTest, ALongAmountShrinksDownToElevenPoints) {
    for (const char* amount : {"12345678901234567890", "123456789012345678901234567890123456789012345678901234567890"}) {
        const auto row = unitRow(unit(2, amount));
        const ui::Label& label = *row->amountLabel();
        const double size = label.font().pointSize();
        EXPECT_LT(size, 20) << amount;
        EXPECT_GE(size, 11) << amount;
        // It fits, or it stopped at the floor.
        const bool fits = getAdaptedSize(label, {1000, label.frame().height()}).width < label.frame().width();
        EXPECT_TRUE(fits || size == 11) << amount;
    }
    // A short amount must keep the full size, which shows that the fitting only acts when it is
    // needed.
    EXPECT_EQ(unitRow(unit(2, 300))->amountLabel()->font().pointSize(), 20);
}

// Fails only when a picture cannot be written; nothing compares it with an earlier one.
TEST_F(KivoraTeamFinanceDetailTableCellTest, Pictures) {
    const std::pair<const char*, std::shared_ptr<Cell>> rows[] = {
        {"finance_row_fee_item", unitRow(unit(0, 300, "12.5"))},
        {"finance_row_single_unit", unitRow(unit(1, -80))},
        {"finance_row_own_fee", feeRow({{"fundDesc", "三月队费"}, {"state", 1}, {"amount", 50},
                                        {"date", "2016-03-05 20:15:00"}})},
    };
    for (const auto& [name, row] : rows) {
        // No table sizes these rows, so each gets its frame from its own rowHeight() and is laid
        // out before the shot is taken.
        row->setFrame({0, 0, widget::screenWidth(), row->rowHeight()});
        row->layoutIfNeeded();
        EXPECT_TRUE(widget::writeShot(row, name)) << name;
    }
}
