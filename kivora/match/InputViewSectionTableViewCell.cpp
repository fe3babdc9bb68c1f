/*
 * Builds a player's header and turns its button taps into changes of that player's entry list.
 * setPlayerModel runs setData, which looks up the player in the shared store by section and keeps
 * the pointer in playerBoxScoreModel_. The add and remove handlers edit the list through that
 * pointer, refresh count_ and the label, and then tell the delegate. Name and avatar come from the
 * match's player record, while the count comes from the store.
 */
#include "kivora/match/InputViewSectionTableViewCell.h"

#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/InterfaceFileLoad.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/match/PlayerBoxScoreManager.h"
#include "kivora/model/MatchPlayerModel.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

// Per kind: the analytics event of an add (none for saves and own goals) and the add limit.
struct AddRule {
    const char* analyticsEvent;
    int limit;
};
// Rows are indexed by category, so their order must follow the kinds' numbering. The own-goals row
// is also the fallback used by addRule.
constexpr AddRule kAddRules[PlayerBoxScoreManager::kKindCount] = {
    {"16", 30}, {"18", 0}, {nullptr, 0}, {"20", 2}, {"22", 1}, {nullptr, 0},
};
// A category outside the table, such as 7 or -1, gets the own-goals rule: no event and no limit.
// This keeps the index within the array.
const AddRule& addRule(std::int32_t category) {
    return kAddRules[category >= 0 && category < PlayerBoxScoreManager::kOwnGoals ? category
                                                                                 : PlayerBoxScoreManager::kOwnGoals];
}

std::shared_ptr<ui::Button> textButton(const char* title) {
    auto b = ui::make<ui::Button>(ui::ButtonType::Custom);
    b->setTitle(std::string(title), ui::ControlState::Normal);
    b->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    b->titleLabel()->setFont(widget::helveticaNeue(22));
    return b;
}

}  // namespace

InputViewSectionTableViewCell::InputViewSectionTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, ""),
      iconImageView_(ui::make<ui::ImageView>()),
      playerNameLabel_(ui::make<ui::Label>()),
      numLabel_(ui::make<ui::Label>()),
      expandButton_(textButton("展开")),
      addButton_(textButton("+")),
      subButton_(textButton("−")) {
    setFrame({0, 0, widget::screenWidth(), kHeight});
    setBackgroundColor(widget::colors::kRow);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // With a title for each state, flipping the selected flag is enough to change the button's
    // text.
    expandButton_->setTitle(std::string("收起"), ui::ControlState::Selected);
    expandButton_->titleLabel()->setFont(widget::helveticaNeue(13));
    playerNameLabel_->setFont(widget::helveticaNeue(15));
    playerNameLabel_->setTextColor(ui::Color::white());
    numLabel_->setFont(widget::helveticaNeue(18));
    numLabel_->setTextAlignment(ui::TextAlignment::Center);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             iconImageView_, playerNameLabel_, subButton_, numLabel_, addButton_, expandButton_})
        contentView().addSubview(v);
    // The buttons are the header's own views: they never outlive it.
    addButton_->addTarget([this](ui::Control&) { addBtnClick(); }, ui::ControlEvents::TouchUpInside);
    subButton_->addTarget([this](ui::Control&) { subBtnClick(); }, ui::ControlEvents::TouchUpInside);
    expandButton_->addTarget([this](ui::Control&) { expandBtnClick(); }, ui::ControlEvents::TouchUpInside);
}

std::shared_ptr<InputViewSectionTableViewCell> InputViewSectionTableViewCell::loadFromInterfaceFile() {
    return lastObjectOfInterfaceFile<InputViewSectionTableViewCell>(kInterfaceFile);
}

int InputViewSectionTableViewCell::addLimit(std::int32_t category) { return addRule(category).limit; }

void InputViewSectionTableViewCell::setPlayerModel(std::shared_ptr<MatchPlayerModel> playerModel) {
    playerModel_ = std::move(playerModel);
    setData();
}

void InputViewSectionTableViewCell::setData() {
    auto& store = PlayerBoxScoreManager::ShareTaskManager().playerMarr();
    // This is the store's own object, not a copy, so edits reach everyone who reads the store. It
    // is looked up only here: calling setSectionNum alone changes the number told to the delegate,
    // but add and remove keep editing the earlier player until setPlayerModel runs again.
    playerBoxScoreModel_ =
        sectionNum_ >= 0 && static_cast<std::size_t>(sectionNum_) < store.size() ? store[sectionNum_] : nullptr;
    // Without the match's record the store's own name stands in.
    playerNameLabel_->setText(playerModel_ ? playerModel_->userName
                                           : playerBoxScoreModel_ ? playerBoxScoreModel_->playName : "");
    kr__makeRoundedWithRadius(*iconImageView_, 3);
    setImageWithURLString(*iconImageView_, playerModel_ ? std::optional(playerModel_->userImage) : std::nullopt,
                          ui::Image::named(kPlaceholderImage));
    // Only the exact text "0" means collapsed; other strings, the empty one included, show the
    // header as expanded.
    expandButton_->setSelected(isExpand_ != "0");
    count_ = playerBoxScoreModel_
                 ? static_cast<int>(PlayerBoxScoreManager::entries(*playerBoxScoreModel_, category_).size())
                 : 0;
    // A fill shows zero in grey. The tap handlers pass true instead, so a zero reached by tapping
    // stays white until the next fill.
    showCount(count_ != 0);
}

void InputViewSectionTableViewCell::showCount(bool white) {
    numLabel_->setText(std::to_string(count_));
    numLabel_->setTextColor(white ? ui::Color::white() : kZeroColor);
}

void InputViewSectionTableViewCell::addBtnClick() {
    // Without a player in the store the tap does nothing, and no event is logged.
    if (!playerBoxScoreModel_) return;
    const AddRule& rule = addRule(category_);
    if (rule.analyticsEvent) kit::Services::analytics().event(rule.analyticsEvent);
    auto& list = PlayerBoxScoreManager::entries(*playerBoxScoreModel_, category_);
    // At the limit the next add starts the player's list over.
    if (rule.limit > 0 && static_cast<int>(list.size()) >= rule.limit) list.clear();
    else list.push_back(std::make_shared<scoreOrCardOrAssModel>());
    count_ = static_cast<int>(list.size());
    showCount(true);
    // The page is told last, so it finds the list and the label already updated. The delegate is
    // held weakly and may be gone.
    if (auto d = delegate_.lock()) d->reloadTableView(sectionNum_);
}

void InputViewSectionTableViewCell::subBtnClick() {
    if (!playerBoxScoreModel_ || count_ == 0) return;
    auto& list = PlayerBoxScoreManager::entries(*playerBoxScoreModel_, category_);
    // count_ dates from the last fill or tap, while the list is shared and may have been emptied
    // since. pop_back on an empty vector is undefined, so the list itself is checked too.
    if (list.empty()) return;
    list.pop_back();
    count_ = static_cast<int>(list.size());
    showCount(true);
    if (auto d = delegate_.lock()) d->reloadTableView(sectionNum_);
}

void InputViewSectionTableViewCell::expandBtnClick() {
    // Only the button's state flips; isExpand_ keeps its value, so a later fill restores whatever
    // setIsExpand last gave.
    expandButton_->setSelected(!expandButton_->isSelected());
    if (auto d = delegate_.lock()) d->expandSection(sectionNum_);
}

void InputViewSectionTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect area = contentView().bounds();
    constexpr double kInset = 12, kIcon = 35, kButton = 36;
    iconImageView_->setFrame({kInset, (area.height() - kIcon) / 2, kIcon, kIcon});
    // Four slots of 36 hold remove, count, add and expand. At width 375 they start at 219, and the
    // name runs from 57 to 209, leaving a gap of 10. The clamp below keeps the name's width from
    // going negative in a narrow header.
    const double buttonsX = area.width() - kInset - 4 * kButton;
    playerNameLabel_->setFrame({kInset + kIcon + 10, 0, std::max(0.0, buttonsX - kInset - kIcon - 20), area.height()});
    const double y = (area.height() - kButton) / 2;
    subButton_->setFrame({buttonsX, y, kButton, kButton});
    numLabel_->setFrame({buttonsX + kButton, y, kButton, kButton});
    addButton_->setFrame({buttonsX + 2 * kButton, y, kButton, kButton});
    expandButton_->setFrame({buttonsX + 3 * kButton, y, kButton, kButton});
}
