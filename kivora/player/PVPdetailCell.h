#pragma once
// The schedule row of one championship match: both teams with badge and name, the pitch, the
// time and, once the match time has passed, the score; before that a VS mark. Loaded from its
// interface file (a 415-point design, rescaled to the screen width) and only shows what the
// schedule gives it.
#include <memory>
#include <string>
#include <vector>

#include "base/Value.h"
#include "kivora/base/BaseTableViewCell.h"
#include "kivora/player/ChampionshipSchedule.h"
#include "ui/Color.h"

class ModelMatch;
namespace ui {
class ImageView;
class Label;
class TableView;
}  // namespace ui

class PVPdetailCell : public BaseTableViewCell {
public:
    static constexpr const char* kInterfaceFile = "PVPdetailCell";
    static constexpr const char* kReuseIdentifier = "PVPdetailCell";
    static constexpr const char* kPlaceholderImage = "icon_team_nil.png";
    static constexpr const char* kVsImage = "icon_vs";
    static constexpr const char* kUndecidedText = ChampionshipSchedule::kUndecidedText;
    static constexpr ui::Color kScoreColor = ui::Color::rgb(108, 204, 230);
    static constexpr double kDesignWidth = 415;
    static constexpr double kHeight = 90;

    PVPdetailCell();
    // A queued row, else one loaded from the interface file.
    static std::shared_ptr<PVPdetailCell> cellWithTableView(ui::TableView& tableView);

    void initUI(const ModelMatch& match);
    void updateCurrentGameUI(const ModelMatch& match);

    // "MM/dd  HH:mm" in the device zone; the undecided text for the day 1970-01-01.
    static std::string getTime(base::Date date);
    // True when now is later than `date` (the card's operation of this name means the opposite).
    static bool isNowBeforDate(base::Date date);

    // Outlets.
    std::vector<std::shared_ptr<ui::View>> autoLyout;
    ui::ImageView& leftIcon() const { return *leftIcon_; }
    ui::Label& lName() const { return *lName_; }
    ui::ImageView& rightIcon() const { return *rightIcon_; }
    ui::Label& rName() const { return *rName_; }
    ui::Label& ltime() const { return *ltime_; }
    ui::Label& lPlace() const { return *lPlace_; }
    ui::Label& bifeng() const { return *bifeng_; }
    // The VS mark; nullptr until a coming match first needs it.
    ui::ImageView* vsImage() const { return vs_.get(); }

private:
    // What loading from the interface file does: no highlight, the design scaled, round badges,
    // the texts hidden until a match fills them.
    void didLoad();
    void fillPitchAndTime(const ModelMatch& match);

    std::shared_ptr<ui::ImageView> leftIcon_, rightIcon_, vs_;
    std::shared_ptr<ui::Label> lName_, rName_, ltime_, lPlace_, bifeng_;
};
