#pragma once
// The score-input page of one kind of entry: a section per player of the shared store, with the
// player's count, add and remove on the header and the minutes two to a row when expanded. Submit
// checks the kind against the scores typed on the sheet: goals and assists against the own team's,
// own goals against the opponent's, the rest never (an untyped or 0 score switches the check off).
// The goals page with no own score typed posts the goal total as "changeScore". Leaving without a
// submit (back item or edge swipe) puts back the entries the kind had when the page opened.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kivora/base/BaseViewController.h"
#include "kivora/match/InputViewSectionCellButtonDelegate.h"
#include "kivora/model/PlayerBoxScoreModel.h"
#include "ui/TableView.h"

class ModelMatch;
namespace ui {
class Button;
}

class KivoraMatchInputScoreViewController : public BaseViewController,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate,
                                            public InputViewSectionCellButtonDelegate {
public:
    static constexpr const char* kCommitTitle = "提交";
    static constexpr const char* kGoalsRefused = "您录入的球数已经超过了球队总进球数，请回上一页修改或修改个人进球数!";
    static constexpr const char* kAssistsRefused = "您的总助攻数超过了总进球数!";
    static constexpr const char* kOwnGoalsRefused = "您的乌龙球数超过了客队的总进球数!";
    static constexpr double kRowHeight = 55;
    static constexpr ui::Color kCommitColor = ui::Color::rgb(253, 188, 7);

    // A typed score's integer value (leading blanks, a sign, digits; else 0), held to 32 bits.
    static std::int32_t scoreValue(const std::string& text);
    // "提交(3)".
    static std::string commitTitle(int total);

    // Entry: the kind (0 goals … 5 own goals), the match details whose players name the sections,
    // and the two scores as typed on the sheet (empty when not typed).
    std::int32_t index = 0;
    std::shared_ptr<ModelMatch> matchModel;
    std::string mainTeamScore;
    std::string secondTeamScore;

    void viewDidLoad() override;
    void didMoveToParentViewController(ui::ViewController* parent) override;

    void commintClick();
    // Recounts totalnum and retitles the button.
    void upCommitButtonTitle();

    void expandSection(std::int32_t section) override;
    void reloadTableView(std::int32_t section) override;

    int numberOfSections(ui::TableView& tableView) override;
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, int section) override;
    std::optional<double> heightForHeader(ui::TableView& tableView, int section) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    std::int32_t totalnum() const { return totalnum_; }
    const std::vector<std::string>& isExpandArr() const { return isExpandArr_; }
    ui::TableView* tableView() const { return tableView_.get(); }
    ui::Button* commitButton() const { return commitButton_.get(); }

private:
    void setUpTableView();
    void restoreOpeningEntries();

    std::vector<std::string> isExpandArr_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Button> commitButton_;
    std::int32_t totalnum_ = 0;
    // Each player's entries of the kind when the page opened, copied with their minutes.
    std::vector<PlayerBoxScoreModel::Entries> openingEntries_;
    bool submitted_ = false;
};
