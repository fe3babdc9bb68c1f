#pragma once
// The championship banner: the poster, the name on a translucent strip and a badge of the phase
// (taken once, when the banner is filled). Loaded from its interface file (a 320-point design,
// rescaled to the screen width).
#include <memory>
#include <optional>
#include <vector>

#include "base/Value.h"
#include "kivora/base/BaseTableViewCell.h"
#include "ui/Color.h"

class ModelChampionship;
namespace ui {
class ImageView;
class Label;
class TableView;
}  // namespace ui

class ChampionshipHeadCell : public BaseTableViewCell {
public:
    static constexpr const char* kInterfaceFile = "ChampionshipHeadCell";
    static constexpr const char* kReuseIdentifier = "ChampionshipHeadCellID";
    static constexpr const char* kPlaceholderImage = "liansai_bg_qinghua.jpg";
    static constexpr ui::Color kStripColor = ui::Color::rgb(58, 58, 58, 0.5);
    static constexpr double kDesignWidth = 320;
    static constexpr double kHeight = 150;  // on the design

    ChampionshipHeadCell();
    // A queued banner, else one loaded from the interface file and woken.
    static std::shared_ptr<ChampionshipHeadCell> cellWithTableView(ui::TableView& tableView);

    // Rescales the outlets, puts the badge above the poster and gives the title its strip.
    void awakeFromNib();
    void updateUI(const std::shared_ptr<ModelChampionship>& championship);
    void updateStatusWithStartTime(const std::optional<base::Date>& start, const std::optional<base::Date>& end);
    static bool isNowBeforDate(const std::optional<base::Date>& date);

    ui::ImageView& bgImage() const { return *bgImage_; }
    ui::Label& title() const { return *title_; }
    ui::ImageView& status() const { return *status_; }
    std::vector<std::shared_ptr<ui::View>> autoLyout;

private:
    std::shared_ptr<ui::ImageView> bgImage_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::ImageView> status_;
};
