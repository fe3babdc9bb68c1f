#include "kivora/match/KivoraMatchInputScoreViewController.h"

#include <algorithm>
#include <limits>

#include "base/NotificationCenter.h"
#include "base/Text.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/match/InputTimeTableViewCell.h"
#include "kivora/match/InputViewSectionTableViewCell.h"
#include "kivora/match/PlayerBoxScoreManager.h"
#include "kivora/model/ModelMatch.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

namespace {

// What a submit checks the kind against, and what a refusal does.
enum class Against { Nothing, OwnScore, OpponentScore };
struct SubmitRule {
    Against against;
    const char* refusal;
    bool dropsOnRefusal;  // the kind's entries go for every player
    bool postsTotal;      // with no own score typed, the total becomes it
};
using Page = KivoraMatchInputScoreViewController;
constexpr SubmitRule kRules[PlayerBoxScoreManager::kKindCount] = {
    {Against::OwnScore, Page::kGoalsRefused, false, true},
    {Against::OwnScore, Page::kAssistsRefused, true, false},
    {Against::Nothing, nullptr, false, false},
    {Against::Nothing, nullptr, false, false},
    {Against::Nothing, nullptr, false, false},
    {Against::OpponentScore, Page::kOwnGoalsRefused, true, false},
};
const SubmitRule& ruleFor(std::int32_t kind) {
    return kRules[kind >= 0 && kind < PlayerBoxScoreManager::kOwnGoals ? kind : PlayerBoxScoreManager::kOwnGoals];
}

PlayerBoxScoreModel::Entries copied(const PlayerBoxScoreModel::Entries& entries) {
    PlayerBoxScoreModel::Entries out;
    for (const auto& e : entries) out.push_back(std::make_shared<scoreOrCardOrAssModel>(e ? *e : scoreOrCardOrAssModel{}));
    return out;
}

}  // namespace

std::int32_t KivoraMatchInputScoreViewController::scoreValue(const std::string& text) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(base::integerValue(text),
                                                              std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::string KivoraMatchInputScoreViewController::commitTitle(int total) {
    return std::string(kCommitTitle) + "(" + std::to_string(total) + ")";
}

void KivoraMatchInputScoreViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    auto& store = PlayerBoxScoreManager::ShareTaskManager();
    isExpandArr_.assign(store.playerMarr().size(), "0");
    for (const auto& player : store.playerMarr())
        openingEntries_.push_back(player ? copied(PlayerBoxScoreManager::entries(*player, index)) : PlayerBoxScoreModel::Entries{});
    // Counted now, so a submit before any change checks the entries an earlier visit kept.
    totalnum_ = store.count(index);
    setNavigationBarWithTitle(PlayerBoxScoreManager::kind(index).title);
    setUpTableView();
}

void KivoraMatchInputScoreViewController::setUpTableView() {
    const ui::Rect screen = ui::Screen::main().bounds();
    const double w = screen.width();
    tableView_ = ui::make<ui::TableView>(ui::Rect{0, 0, w, screen.height() - 56 - 64}, ui::TableViewStyle::Plain);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setTableFooterView(ui::make<ui::View>());
    auto self = std::static_pointer_cast<KivoraMatchInputScoreViewController>(shared_from_this());
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
    const double ruleY = tableView_->frame().maxY();
    auto rule = ui::make<ui::View>(ui::Rect{0, ruleY, w, 1});
    rule->setBackgroundColor(widget::colors::kSecondary);
    view()->addSubview(rule);
    commitButton_ = ui::make<ui::Button>(ui::ButtonType::Custom);
    commitButton_->setFrame({24, ruleY + 1 + 10, w - 50, 36});
    commitButton_->setBackgroundColor(kCommitColor);
    commitButton_->setTitle(std::string(kCommitTitle), ui::ControlState::Normal);
    commitButton_->setTitleColor(ui::Color::black(), ui::ControlState::Normal);
    std::weak_ptr<KivoraMatchInputScoreViewController> weak = self;
    commitButton_->addTarget(
        [weak](ui::Control&) {
            if (auto s = weak.lock()) s->commintClick();
        },
        ui::ControlEvents::TouchUpInside);
    view()->addSubview(commitButton_);
    tableView_->reloadData();
}

void KivoraMatchInputScoreViewController::didMoveToParentViewController(ui::ViewController* parent) {
    BaseViewController::didMoveToParentViewController(parent);
    if (!parent && isViewLoaded() && !submitted_) restoreOpeningEntries();
}

void KivoraMatchInputScoreViewController::restoreOpeningEntries() {
    auto& players = PlayerBoxScoreManager::ShareTaskManager().playerMarr();
    for (std::size_t i = 0; i < players.size() && i < openingEntries_.size(); ++i)
        if (players[i]) PlayerBoxScoreManager::entries(*players[i], index) = copied(openingEntries_[i]);
}

void KivoraMatchInputScoreViewController::upCommitButtonTitle() {
    auto& store = PlayerBoxScoreManager::ShareTaskManager();
    totalnum_ = store.count(index);
    if (!commitButton_) return;
    commitButton_->setTitle(store.playerMarr().empty() ? std::nullopt : std::optional(commitTitle(totalnum_)),
                            ui::ControlState::Normal);
}

void KivoraMatchInputScoreViewController::commintClick() {
    const SubmitRule& rule = ruleFor(index);
    const std::int32_t score = rule.against == Against::OwnScore        ? scoreValue(mainTeamScore)
                               : rule.against == Against::OpponentScore ? scoreValue(secondTeamScore)
                                                                        : 0;
    if (rule.against != Against::Nothing && score != 0 && score < totalnum_) {
        if (rule.dropsOnRefusal) {
            for (const auto& player : PlayerBoxScoreManager::ShareTaskManager().playerMarr())
                if (player) PlayerBoxScoreManager::entries(*player, index).clear();
            upCommitButtonTitle();
            tableView_->reloadData();
        }
        KivoraProgressHud::showProgressPaneWithString(rule.refusal, *view());
        return;
    }
    if (rule.postsTotal && scoreValue(mainTeamScore) == 0)
        base::NotificationCenter::defaultCenter().post(kivora::notification::kChangeScore, std::to_string(totalnum_));
    submitted_ = true;
    if (auto* nav = navigationController()) nav->popViewController(true);
}

void KivoraMatchInputScoreViewController::expandSection(std::int32_t section) {
    if (section < 0 || static_cast<std::size_t>(section) >= isExpandArr_.size()) return;
    isExpandArr_[section] = isExpandArr_[section] == "0" ? "1" : "0";
    tableView_->reloadData();
}

void KivoraMatchInputScoreViewController::reloadTableView(std::int32_t section) {
    if (section >= 0 && static_cast<std::size_t>(section) < isExpandArr_.size() && isExpandArr_[section] != "0")
        tableView_->reloadData();
    upCommitButtonTitle();
}

int KivoraMatchInputScoreViewController::numberOfSections(ui::TableView&) {
    return static_cast<int>(PlayerBoxScoreManager::ShareTaskManager().playerMarr().size());
}

int KivoraMatchInputScoreViewController::numberOfRows(ui::TableView&, int section) {
    auto& players = PlayerBoxScoreManager::ShareTaskManager().playerMarr();
    if (section < 0 || static_cast<std::size_t>(section) >= players.size() || !players[section]) return 0;
    if (static_cast<std::size_t>(section) >= isExpandArr_.size() || isExpandArr_[section] == "0") return 0;
    const auto n = static_cast<int>(PlayerBoxScoreManager::entries(*players[section], index).size());
    return n / 2 + n % 2;
}

std::shared_ptr<ui::TableViewCell> KivoraMatchInputScoreViewController::cellForRow(ui::TableView& tableView,
                                                                                  const ui::IndexPath& indexPath) {
    auto cell = InputTimeTableViewCell::cellWithTableView(tableView);
    cell->setCategory(index);
    cell->setSectionNum(indexPath.section);
    cell->setRowNum(indexPath.row);
    return cell;
}

std::shared_ptr<ui::View> KivoraMatchInputScoreViewController::viewForHeader(ui::TableView&, int section) {
    auto header = InputViewSectionTableViewCell::loadFromInterfaceFile();
    header->setCategory(index);
    header->setIsExpand(static_cast<std::size_t>(section) < isExpandArr_.size() ? isExpandArr_[section] : "0");
    header->setSectionNum(section);
    std::shared_ptr<MatchPlayerModel> player;
    if (matchModel && section >= 0 && static_cast<std::size_t>(section) < matchModel->playerMarr().size())
        player = matchModel->playerMarr()[section];
    header->setPlayerModel(player);
    header->setSectionCellDelegate(std::weak_ptr<InputViewSectionCellButtonDelegate>(
        std::static_pointer_cast<KivoraMatchInputScoreViewController>(shared_from_this())));
    return header;
}

std::optional<double> KivoraMatchInputScoreViewController::heightForHeader(ui::TableView&, int) { return kRowHeight; }

std::optional<double> KivoraMatchInputScoreViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}
