/*
 * Lays out one finance row inside a dark panel inset by 15 points on each side. Each constructor
 * first sets up the panel, which fixes the height, then picks one layout from the record it was
 * given. The layouts share the text lines and the amount label, and the fee item adds its counts,
 * an outstanding amount and an arrow. Labels are made once and not refilled, so another record
 * needs another cell.
 */
#include "kivora/finance/KivoraTeamFinanceDetailTableCell.h"

#include "kivora/common/KRLabel.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/finance/KivoraFinanceUnitModel.h"
#include "kivora/finance/KivoraMyFundUnitModel.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Layer.h"
#include "ui/Make.h"

namespace {

constexpr const char* kFace = "HelveticaNeue";

// Unset text shows as empty, so a caption such as the date's stays in place with nothing after it.
std::string shown(const std::optional<std::string>& text) { return text.value_or(std::string()); }

}  // namespace

KivoraTeamFinanceDetailTableCell::KivoraTeamFinanceDetailTableCell(ui::TableViewCellStyle style,
                                                                   std::string reuseIdentifier,
                                                                   std::shared_ptr<KivoraFinanceUnitModel> teamFinanceModel)
    : ui::TableViewCell(style, std::move(reuseIdentifier)), financeModel_(std::move(teamFinanceModel)) {
    // A missing unit makes this false, which is how the empty row gets the lower height.
    const bool feeItem = financeModel_ && financeModel_->financeType == 0;
    // Has to come before any layout: it stores height_, which places the amount and the arrow, and
    // creates backView_, to which the labels are added.
    setUpPanel(feeItem ? kFeeItemHeight : kRowHeight);
    if (!financeModel_) return;
    if (feeItem) {
        setUpDevisionTypeCellSubViews();
    } else {
        setUpSingleTypeCellSubViews();
    }
}

KivoraTeamFinanceDetailTableCell::KivoraTeamFinanceDetailTableCell(ui::TableViewCellStyle style,
                                                                   std::string reuseIdentifier,
                                                                   std::shared_ptr<KivoraMyFundUnitModel> myFinanceModel)
    : ui::TableViewCell(style, std::move(reuseIdentifier)), muFundModel_(std::move(myFinanceModel)) {
    setUpPanel(kRowHeight);
    if (muFundModel_) setUpMyFinanceUnitCell();
}

void KivoraTeamFinanceDetailTableCell::setUpPanel(double height) {
    height_ = height;
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clear());
    const double w = widget::screenWidth();
    backView_ = ui::make<ui::View>(ui::Rect{15, 0, w - 30, height});
    backView_->setBackgroundColor(kPanelColor);
    backView_->layer().addSublayer(widget::ruleLayer({0, height - 0.5, w - 30, 0.5}, kRuleColor));
    contentView().addSubview(backView_);
}

// The frames are relative to backView_, not to the cell, so an x of 15 lies 30 points from the
// cell's edge.
void KivoraTeamFinanceDetailTableCell::setUpCommonLines(const std::string& description, const std::string& secondLine,
                                                        const std::string& day) {
    const double w = widget::screenWidth();
    description_ = setLabelWithFrame({15, 15, w - 50, 20}, widget::font(kFace, 15), description, ui::Color::white(),
                                     ui::TextAlignment::Left);
    secondLine_ = setLabelWithFrame({15, 40, w - 30, 15}, widget::font(kFace, 12), secondLine, kCaptionColor,
                                    ui::TextAlignment::Left);
    date_ = setLabelWithFrame({15, 60, w - 30, 15}, widget::font(kFace, 12), "时间：" + day, kCaptionColor,
                              ui::TextAlignment::Left);
    for (const auto& l : {description_, secondLine_, date_}) backView_->addSubview(l);
}

// Takes the right half of the panel and stops 27 points before its edge, clear of the arrow. On a
// screen 375 wide the panel is 345, the label runs from 172.5 to 318, and the arrow starts at 323.
void KivoraTeamFinanceDetailTableCell::setUpAmount(const std::string& text, const ui::Color& color) {
    const double b = widget::screenWidth() - 30;
    amount_ = setLabelWithFrame({b / 2, 0, b / 2 - 27, height_}, widget::font(kFace, 20), text, color,
                                ui::TextAlignment::Right);
    // Called once text, font and frame are set, as the fitting depends on all three.
    getAdaptedLabelFont(*amount_);
    backView_->addSubview(amount_);
}

// Needs financeModel_ to be set, which the constructor checks before calling.
void KivoraTeamFinanceDetailTableCell::setUpDevisionTypeCellSubViews() {
    const auto& m = *financeModel_;
    const double w = widget::screenWidth();
    const double b = w - 30;
    setUpCommonLines(shown(m.financeUnitDescription), "类别：" + shown(m.financeUnitTypeDescription),
                     shown(m.financeDate));
    // The width is chosen to meet the outstanding label: at 375 points this one runs from 15 to
    // 235, and the other from 235 to 330.
    headCount_ = setLabelWithFrame({15, 80, w * 2 / 3 - 30, 15}, widget::font(kFace, 12),
                                   "人数：" + shown(m.financeDone) + "人已收款 ｜ " + shown(m.financeUnDone) + "人未收款",
                                   kCaptionColor, ui::TextAlignment::Left);
    backView_->addSubview(headCount_);
    // A fee item is income whatever its category says.
    setUpAmount("+" + shown(m.financeAmount), kIncomeColor);
    if (m.isOutstanding()) {
        // The dereference relies on isOutstanding() being true only when financeDue holds a text.
        outstanding_ = setLabelWithFrame({w * 2 / 3 - 15, 80, w / 3 - 30, 15}, widget::font(kFace, 12),
                                         "未收款：" + *m.financeDue, kExpenseColor, ui::TextAlignment::Right);
        getAdaptedLabelFont(*outstanding_);
        backView_->addSubview(outstanding_);
    }
    arrow_ = ui::make<ui::ImageView>(ui::Image::named(kArrowImage));
    // Half the arrow's height is taken off the middle: in a row of 110 it spans 49 to 61.
    arrow_->setFrame({b - 22, height_ / 2 - 6, 7, 12});
    backView_->addSubview(arrow_);
}

void KivoraTeamFinanceDetailTableCell::setUpSingleTypeCellSubViews() {
    const auto& m = *financeModel_;
    setUpCommonLines(shown(m.financeUnitDescription), "类别：" + shown(m.financeUnitTypeDescription),
                     shown(m.financeDate));
    // Odd codes are expenses, whose amount already carries its minus.
    const bool income = m.financeUnitType % 2 == 0;
    setUpAmount(income ? "+" + shown(m.financeAmount) : shown(m.financeAmount), income ? kIncomeColor : kExpenseColor);
}

// The amount gets no sign in this layout; the colour and the state line tell paid from unpaid.
void KivoraTeamFinanceDetailTableCell::setUpMyFinanceUnitCell() {
    const auto& m = *muFundModel_;
    const bool paid = m.financeState == 0;
    setUpCommonLines(shown(m.financeUnitDescription), paid ? "状态：已交" : "状态：未交", shown(m.financeDate));
    setUpAmount(shown(m.financeAmount), paid ? kIncomeColor : kExpenseColor);
}
