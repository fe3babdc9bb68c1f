// The hub's table: the sign-up tab's sections (header, info block, notes, four member lists
// under their strips), rows, heights and footers. Header views are made anew whenever the table
// asks; the hub keeps the newest of each.
#include "kivora/common/KRLabel.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/dressroom/DressRoomColours.h"
#include "kivora/dressroom/DressesScoreSectionTableViewCell.h"
#include "kivora/dressroom/DressesScoreTableViewCell.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/dressroom/DressesViewController.h"
#include "kivora/formation/KivoraFormationView.h"
#include "kivora/match/KivoraEventDetailView.h"
#include "kivora/match/KivoraMatchManager.h"
#include "kivora/model/DressesPlayerScoreModel.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelMatchMember.h"
#include "kivora/player/KivoraPlayerTableCell.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

namespace {

using namespace dressroom;
constexpr double kFooterHeight = 15;
constexpr double kRowHeight = 50;
constexpr double kLeaveRowHeight = 80;
constexpr int kFirstList = 3;
constexpr int kLeaveSection = 4;
constexpr int kScoreSections = 7;
constexpr ui::Color kNoDataGrey = ui::Color::rgb(151, 151, 151);

// A strip: its text, colour, whether the box itself is the label, and its button for a captain.
enum class StripButton { None, Add, Arrow };
struct Strip {
    const char* format;  // the count goes where "%d" is
    ui::Color colour;
    bool boxLabel;
    StripButton button;
};

// Sections 3 to 6, before the 45-minute mark and from it on.
constexpr Strip kStripsBefore[4] = {{" 报名 （%d）", kGreen, false, StripButton::Add},
                                    {" 请假 （%d）", kLeaveOrange, false, StripButton::Add},
                                    {"    待定 （%d）", kLightGrey, true, StripButton::None},
                                    {" 其他 （%d）", kLightGrey, false, StripButton::Arrow}};
constexpr Strip kStripsFrom[4] = {{" 未到 （%d）", kAbsenceRed, false, StripButton::None},
                                  {"    请假 （%d）", kLeaveOrange, true, StripButton::None},
                                  {"    待定 （%d）", kLightGrey, true, StripButton::None},
                                  {" 出勤 （%d）", kSkyBlue, false, StripButton::Add}};

std::string withCount(const char* format, std::size_t count) {
    std::string text = format;
    text.replace(text.find("%d"), 2, std::to_string(count));
    return text;
}

}  // namespace

const DressesViewController::Members* DressesViewController::listOfSection(int section) const {
    switch (section) {
        case 3: return isFortyFiveMinsBeforeMatch_ ? &unshowedList_ : &signedList_;
        case 4: return &leavedList_;
        case 5: return &pendingList_;
        case 6: return isFortyFiveMinsBeforeMatch_ ? &showedList_ : nullptr;
        default: return nullptr;
    }
}

int DressesViewController::numberOfSections(ui::TableView&) {
    // The table asks this once per reload.
    ++tableReloads_;
    if (showsFailureFace()) return 1;
    switch (currentChoosedTab_) {
        case kSignUpTab: return kSignUpSections;
        case kScoreTab: return showsScoreFailure() ? 2 : kScoreSections;
        default: return 2;
    }
}

int DressesViewController::numberOfRows(ui::TableView&, int section) {
    if (showsFailureFace()) return 1;
    if (currentChoosedTab_ == kScoreTab) {
        if (showsScoreFailure()) return section == 1 ? 1 : 0;
        const Events* events = scoreListOfSection(section);
        if (!events) return 0;
        // With no event at all every section says so in one row.
        return ScoreArr_.empty() ? 1 : static_cast<int>(events->size());
    }
    if (currentChoosedTab_ != kSignUpTab) return 0;
    const Members* list = listOfSection(section);
    return list ? static_cast<int>(list->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> DressesViewController::failureCell(ui::TableView& table, const ListLoader& loader) {
    auto cell = NodataTableViewCell::cellWithTabelView(table);
    cell->setNoticeStr(loader.failureText());
    cell->setIsShowQQAndWechat(true);
    return cell;
}

std::shared_ptr<ui::TableViewCell> DressesViewController::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    if (showsFailureFace()) return failureCell(table, matchLoader_);
    if (showsScoreFailure()) return failureCell(table, scoreLoader_);
    if (currentChoosedTab_ == kScoreTab) return scoreCell(table, indexPath);
    const Members* list = listOfSection(indexPath.section);
    if (!list || indexPath.row < 0 || indexPath.row >= static_cast<int>(list->size()))
        return ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, kMemberReuseIdentifier);
    const Member& member = (*list)[indexPath.row];
    const auto now = KivoraMatchManager::now();
    const auto style = ui::TableViewCellStyle::Default;
    std::shared_ptr<KivoraPlayerTableCell> cell;
    // Every row is a new cell: the rows are few and their controls depend on the member.
    if (indexPath.section == kLeaveSection) {
        cell = KivoraPlayerTableCell::initDressRoomLeaveMemberCellWithStyle(
            style, kMemberReuseIdentifier, member, match->deadline, match->matchTime, match->isTeamACaptainOrAdmin, now);
    } else {
        const bool queued =
            indexPath.section == kFirstList && upperLimitNumber_ > 0 && indexPath.row >= upperLimitNumber_;
        cell = KivoraPlayerTableCell::initDressRoomMemberCellWithStyle(style, kMemberReuseIdentifier, member,
                                                                       match->matchTime, match->hasSignUp,
                                                                       match->isTeamACaptainOrAdmin, queued, now);
    }
    if (auto* check = cell->qiandaobutten()) check->setTag(indexPath.row);
    cell->setDelegate(std::weak_ptr<KivoraPlayerListCellDelegate>(self()));
    return cell;
}

std::shared_ptr<ui::TableViewCell> DressesViewController::scoreCell(ui::TableView& table, const ui::IndexPath& indexPath) {
    const Events* events = scoreListOfSection(indexPath.section);
    if (!events || indexPath.row < 0 || indexPath.row >= static_cast<int>(events->size())) {
        auto cell = ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, "DressRoomNoScore");
        cell->textLabel()->setText(kNoDataText);
        cell->textLabel()->setTextColor(kNoDataGrey);
        cell->textLabel()->setFont(ui::Font::systemFont(13));
        cell->setBackgroundColor(ui::Color::black());
        cell->contentView().setBackgroundColor(ui::Color::black());
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setUserInteractionEnabled(false);
        return cell;
    }
    auto cell = DressesScoreTableViewCell::cellWithTabelView(table);
    cell->setSection(indexPath.section - 1);
    cell->setDressesPlayerModel((*events)[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

std::optional<double> DressesViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    if (showsFailureFace() || showsScoreFailure()) return NodataTableViewCell::kHeight;
    if (currentChoosedTab_ != kSignUpTab) return kRowHeight;
    return indexPath.section == kLeaveSection ? kLeaveRowHeight : kRowHeight;
}

std::optional<double> DressesViewController::heightForHeader(ui::TableView&, int section) {
    if (showsFailureFace()) return 0.0;
    if (section == 0) return isActivity() ? KivoraEventDetailView::kActivityHeaderHeight : KivoraEventDetailView::kHeaderHeight;
    switch (currentChoosedTab_) {
        case kFormationTab: return section == 1 ? widget::screenWidth() + 80 : 0.0;
        case kScoreTab: return showsScoreFailure() ? 0.0 : DressesScoreSectionTableViewCell::kHeight;
        case kReportTab: return section == 1 ? areaHeight() - KivoraEventDetailView::kHeaderHeight : 0.0;
        default: break;
    }
    if (section == 1) return isActivity() ? KivoraEventDetailView::kActivityInfoHeight : KivoraEventDetailView::kInfoHeight;
    if (section == 2) return isActivity() ? 0.0 : static_cast<double>(getMatchDescriptionHeight());
    return kStripHeight;
}

std::optional<double> DressesViewController::heightForFooter(ui::TableView&, int section) {
    if (showsFailureFace() || currentChoosedTab_ == kReportTab) return 0.0;
    return currentChoosedTab_ == kSignUpTab && section == 1 ? 0.0 : kFooterHeight;
}

std::shared_ptr<ui::View> DressesViewController::viewForHeader(ui::TableView& table, int section) {
    if (showsFailureFace()) return nullptr;
    if (currentChoosedTab_ == kScoreTab && scoreListOfSection(section)) {
        if (showsScoreFailure()) return nullptr;
        auto head = DressesScoreSectionTableViewCell::cellWithTabelView(table);
        head->setSection(section - 1);
        return head;
    }
    return headerViewForSection(section);
}

std::shared_ptr<ui::View> DressesViewController::viewForFooter(ui::TableView& table, int section) {
    const double h = heightForFooter(table, section).value_or(0);
    auto footer = ui::make<ui::View>(ui::Rect{0, 0, widget::screenWidth(), h});
    footer->setBackgroundColor(widget::colors::kBackground);
    return footer;
}

float DressesViewController::getMatchDescriptionHeight() const {
    return KivoraEventDetailView::descriptionHeight(match->matchDescription);
}

std::shared_ptr<ui::View> DressesViewController::headerViewForSection(int section) {
    const double W = widget::screenWidth();
    const auto owner = std::weak_ptr<KivoraEventDetailViewProtocol>(self());
    if (section == 0) {
        const double h = isActivity() ? KivoraEventDetailView::kActivityHeaderHeight : KivoraEventDetailView::kHeaderHeight;
        eventHeaderView_ = KivoraEventDetailView::initDressRoomHeaderViewWithFrame({0, 0, W, h}, match,
                                                                                   curretnChoosedTabIndex_,
                                                                                   KivoraMatchManager::now());
        if (!isActivity()) eventHeaderView_->setEventDetailViewDelegate(owner);
        return eventHeaderView_;
    }
    if (currentChoosedTab_ == kReportTab) {
        if (section != 1) return nullptr;
        reportWebViewMadeOnDemand();
        return reportWebView_;
    }
    if (currentChoosedTab_ == kFormationTab) return section == 1 ? dressRoomFormationView() : nullptr;
    if (currentChoosedTab_ != kSignUpTab) return nullptr;
    if (section == 1) {
        const double h = isActivity() ? KivoraEventDetailView::kActivityInfoHeight : KivoraEventDetailView::kInfoHeight;
        eventInfoView_ = KivoraEventDetailView::initDressRoomInfoViewWithFrame({0, 0, W, h}, match);
        eventInfoView_->setEventDetailViewDelegate(owner);
        if (dressRoomType == 0 || dressRoomType == 1) {
            const auto& first = isFortyFiveMinsBeforeMatch_ ? unshowedList_ : signedList_;
            const auto& third = isFortyFiveMinsBeforeMatch_ ? showedList_ : pendingList_;
            eventInfoView_->updateSignUpInfoWithSignUpNumber(
                static_cast<std::int64_t>(first.size()), static_cast<std::int64_t>(leavedList_.size()),
                static_cast<std::int64_t>(third.size()), cancelAfterSignUpCount_, KivoraMatchManager::now());
        }
        return eventInfoView_;
    }
    if (section == 2) {
        eventDescriptionView_ = KivoraEventDetailView::initDressRoomEventDescripTionViewWithFrame({0, 0, W, 0}, match);
        return eventDescriptionView_;
    }
    if (section >= kFirstList && section < kSignUpSections) return listStrip(section);
    return nullptr;
}

std::shared_ptr<ui::View> DressesViewController::dressRoomFormationView() {
    // Each new board asks the server for the picture: a header asked for again within one reload
    // (scrolled back into view) is the same board.
    if (!matchFormationView_ || formationBoardReload_ != tableReloads_) {
        matchFormationView_ =
            KivoraFormationView::initDressRoomForamtionViewWithIsCaptain(isTeamACaptain(), match->matchId, teamAId());
        matchFormationView_->setFormationViewProtocol(std::weak_ptr<KivoraFormationViewProtocol>(self()));
        formationBoardReload_ = tableReloads_;
    }
    return matchFormationView_;
}

std::shared_ptr<ui::View> DressesViewController::listStrip(int section) {
    const double W = widget::screenWidth();
    const Strip& strip = (isFortyFiveMinsBeforeMatch_ ? kStripsFrom : kStripsBefore)[section - kFirstList];
    const Members& counted = section == 6 && !isFortyFiveMinsBeforeMatch_ ? *otherList_ : *listOfSection(section);
    const std::string text = withCount(strip.format, counted.size());

    auto view = ui::make<ui::View>(ui::Rect{0, 0, W, kStripHeight});
    view->setBackgroundColor(widget::colors::kBackground);
    std::shared_ptr<ui::View> box;
    if (strip.boxLabel) {
        auto label = ui::make<ui::Label>(ui::Rect{15, 0, W - 30, kStripHeight});
        label->setFont(widget::helveticaNeue(13));
        label->setText(text);
        label->setTextColor(strip.colour);
        label->setTextAlignment(ui::TextAlignment::Left);
        box = label;
    } else {
        box = ui::make<ui::View>(ui::Rect{15, 0, W - 30, kStripHeight});
        box->addSubview(setLabelWithFrame({0, 0, 100, kStripHeight}, widget::helveticaNeue(13), text, strip.colour,
                                          ui::TextAlignment::Left));
        if (section == kFirstList && !isFortyFiveMinsBeforeMatch_ && !isActivity())
            box->addSubview(setLabelWithFrame({100, 0, 80, kStripHeight}, widget::helveticaNeue(13),
                                              "限额" + std::to_string(match->upperLimitOfMember) + "人", kLightGrey,
                                              ui::TextAlignment::Left));
    }
    box->setBackgroundColor(widget::colors::kRow);
    if (strip.button != StripButton::None && isCaptainOrAdmin()) addStripButton(*box, strip.button == StripButton::Arrow);
    view->addSubview(box);
    return view;
}

void DressesViewController::addStripButton(ui::View& box, bool arrow) {
    auto button = ui::make<ui::View>(ui::Rect{widget::screenWidth() - 60, 0, 40, kStripHeight});
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(std::weak_ptr(self()), &DressesViewController::addOtherMembers);
    button->addGestureRecognizer(tap);
    auto image = ui::make<ui::ImageView>(arrow ? ui::Rect{2, 5, 8, 14} : ui::Rect{0, 5, 14, 14});
    image->setImage(ui::Image::named(arrow ? kArrowImage : kAddPlayerImage));
    // The back arrow turned by half a turn points right.
    if (arrow) image->setTransform(ui::AffineTransform::rotation(3.141592653589793));
    button->addSubview(image);
    box.addSubview(button);
}
