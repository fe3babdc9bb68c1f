#pragma once
// The row of the finance lists, in one of three layouts fixed when it is made: a fee item (counts,
// outstanding amount, an arrow to its detail), a single unit (green "+" income, red expense) or
// one of the user's own fees (paid green, unpaid red). The row reads its record once, at creation.
// Main thread only.
#include <memory>
#include <string>

#include "ui/Color.h"
#include "ui/TableViewCell.h"

class KivoraFinanceUnitModel;
class KivoraMyFundUnitModel;
namespace ui {
class ImageView;
class Label;
class View;
}  // namespace ui

class KivoraTeamFinanceDetailTableCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "teamFinanceCell";
    static constexpr const char* kArrowImage = "icon_money_description";
    static constexpr double kFeeItemHeight = 110;
    static constexpr double kRowHeight = 95;
    static constexpr ui::Color kPanelColor = ui::Color::rgb(51, 50, 52);
    static constexpr ui::Color kCaptionColor = ui::Color::rgb(153, 153, 153);
    static constexpr ui::Color kIncomeColor = ui::Color::rgb(175, 230, 108);
    static constexpr ui::Color kExpenseColor = ui::Color::rgb(225, 70, 89);
    static constexpr ui::Color kRuleColor = ui::Color::rgb(90, 90, 90);

    // The fee item layout for category 0, else the single unit layout. A missing unit gives an
    // empty row of the single unit's height.
    KivoraTeamFinanceDetailTableCell(ui::TableViewCellStyle style, std::string reuseIdentifier,
                                     std::shared_ptr<KivoraFinanceUnitModel> teamFinanceModel);
    // The own fee layout.
    KivoraTeamFinanceDetailTableCell(ui::TableViewCellStyle style, std::string reuseIdentifier,
                                     std::shared_ptr<KivoraMyFundUnitModel> myFinanceModel);

    const std::shared_ptr<KivoraFinanceUnitModel>& financeModel() const { return financeModel_; }
    const std::shared_ptr<KivoraMyFundUnitModel>& muFundModel() const { return muFundModel_; }
    ui::View& backView() const { return *backView_; }
    double rowHeight() const { return height_; }

    // Nullptr when the layout has none.
    ui::Label* descriptionLabel() const { return description_.get(); }
    ui::Label* secondLineLabel() const { return secondLine_.get(); }  // category or paid state
    ui::Label* dateLabel() const { return date_.get(); }
    ui::Label* headCountLabel() const { return headCount_.get(); }
    ui::Label* amountLabel() const { return amount_.get(); }
    ui::Label* outstandingLabel() const { return outstanding_.get(); }
    ui::ImageView* arrowView() const { return arrow_.get(); }

private:
    void setUpPanel(double height);
    void setUpDevisionTypeCellSubViews();
    void setUpSingleTypeCellSubViews();
    void setUpMyFinanceUnitCell();
    // The first line, the second line and the date, shared by the three layouts.
    void setUpCommonLines(const std::string& description, const std::string& secondLine, const std::string& day);
    void setUpAmount(const std::string& text, const ui::Color& color);

    std::shared_ptr<KivoraFinanceUnitModel> financeModel_;
    std::shared_ptr<KivoraMyFundUnitModel> muFundModel_;
    double height_ = kRowHeight;
    std::shared_ptr<ui::View> backView_;
    std::shared_ptr<ui::Label> description_, secondLine_, date_, headCount_, amount_, outstanding_;
    std::shared_ptr<ui::ImageView> arrow_;
};
