/*
 * Shows the rankings page: a header with the viewer's own entry, three tables side by side, a bar
 * to switch between teams and players, and a drop-down filter. A tap on a control changes type_,
 * headIndex_ or bottomIndex_ and queues a load. Loads run one at a time against the rank manager,
 * and loadFinished updates the header and the current table before it starts the next. The tables
 * hold no rows of their own; they read counts, rows and notices from the manager, finding their
 * category through their tag.
 */
#include "kivora/player/KivoraRankingViewController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/Analytics.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/KivoraIndicator.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/net/ListLoader.h"
#include "kivora/player/KivoraRankManager.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/player/RankTableViewCell.h"
#include "kivora/team/FindTeamViewController.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"

namespace {

// Taking the array by reference with its size makes the compiler reject a title set that does not
// have three entries.
KivoraIndicator::Titles titles(const char* const (&texts)[3]) { return {texts[0], texts[1], texts[2]}; }

// The size grows with the screen: 17 at a width of 375, 34 at 750.
ui::Font pageFont() { return widget::helveticaNeue(widget::screenWidth() * 17 / 375); }

}  // namespace

KivoraRankingViewController::KivoraRankingViewController(std::int64_t teamId) : teamId_(teamId) {}
KivoraRankingViewController::~KivoraRankingViewController() = default;

std::shared_ptr<KivoraRankingViewController> KivoraRankingViewController::initKivoraRankViewControllerWithTeamId(
    std::int64_t teamId) {
    return ui::make<KivoraRankingViewController>(teamId);
}

std::shared_ptr<KivoraRankingViewController> KivoraRankingViewController::self() {
    // shared_from_this needs a shared_ptr that already owns the controller and would throw in the
    // constructor. That is why the building steps, which hand out weak pointers to self, run from
    // viewDidLoad.
    return std::static_pointer_cast<KivoraRankingViewController>(shared_from_this());
}

double KivoraRankingViewController::screenWidth() const { return ui::Screen::main().bounds().width(); }

void KivoraRankingViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    buildTitleView();
    hud_ = std::make_shared<KivoraProgressHud>();
    buildHeader();
    buildPager();
    buildBottom();
    // The manager, the indexes and the filter are set before the first refresh because runNextLoad
    // reads them at once when no load is running. The start is filter 1, the first category,
    // teams.
    rankManager_ = KivoraRankManager::initRankManager();
    headIndex_ = 0;
    bottomIndex_ = 0;
    type_ = 1;
    refreshTeamRankTableType();
}

void KivoraRankingViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    kit::Services::analytics().beginPage(kAnalyticsPage);
}

void KivoraRankingViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(kAnalyticsPage);
}

// --- Building --------------------------------------------------------------------------------

void KivoraRankingViewController::buildTitleView() {
    auto titleView = ui::make<ui::View>(ui::Rect{0, 0, 100, 44});
    navigationTitleButton_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{20, 7, 65, 30});
    navigationTitleButton_->setTitle(kFilterTitles[0], ui::ControlState::Normal);
    navigationTitleButton_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    navigationTitleButton_->titleLabel()->setFont(pageFont());
    // The button gets a weak pointer, so it does not keep the controller alive through the view
    // tree.
    navigationTitleButton_->addTarget(std::weak_ptr<KivoraRankingViewController>(self()),
                                      &KivoraRankingViewController::moreClick, ui::ControlEvents::TouchUpInside);
    // The arrow ends at 55 + 10 = 65, the right edge of the button it sits in. Its own interaction
    // is switched off so that a tap on it counts as a tap on the button.
    arrowImageView_ = ui::make<ui::ImageView>(ui::Rect{55, 12, 10, 6});
    arrowImageView_->setImage(ui::Image::named(kArrowImage));
    arrowImageView_->setUserInteractionEnabled(false);
    navigationTitleButton_->addSubview(arrowImageView_);
    titleView->addSubview(navigationTitleButton_);
    navigationItem().setTitleView(titleView);
}

void KivoraRankingViewController::buildHeader() {
    const double w = screenWidth();
    headBackView_ = ui::make<ui::View>(ui::Rect{0, 0, w, kHeaderHeight});
    headBackView_->setBackgroundColor(kHeaderColor);
    auto band = ui::make<ui::View>(ui::Rect{0, 0, w, 40});
    band->setBackgroundColor(kBandColor);
    headIndicator_ = KivoraIndicator::initFindRankIndicatorWithFrame({15, 7, w - 30, 26}, 3, titles(kTeamTitles),
                                                                     ui::Color::white());
    headIndicator_->setBackgroundColor(kStripColor);
    headIndicator_->setKRIndecatorDelegate(std::weak_ptr<KRIndicatorProtocol>(self()));
    band->addSubview(headIndicator_);
    headBackView_->addSubview(band);

    // The pattern repeats across the lower band, tile by tile.
    auto tile = ui::Image::named(kPatternImage);
    // A missing image or one of zero width counts as wide as the screen, which gives a single
    // piece and keeps the division below from dividing by zero.
    const double tileWidth = tile && tile->size().width > 0 ? tile->size().width : w;
    // Whole tiles, a little narrower where the width is no multiple of the tile's.
    const int tiles = static_cast<int>(std::ceil(w / tileWidth));
    for (int i = 0; i < tiles; ++i) {
        auto piece = ui::make<ui::ImageView>(ui::Rect{i * w / tiles, 40, w / tiles, kHeaderHeight - 40});
        piece->setImage(tile);
        headBackView_->addSubview(piece);
    }

    iconImageView_ = ui::make<ui::ImageView>(ui::Rect{w * 122 / 375, 50, 30, 30});
    iconImageView_->setImage(ui::Image::named(kDefaultIcon));
    kr__makeRounded(*iconImageView_);
    // At a width of 375 the icon starts at 122 and is 30 wide, so both labels start at 164. They
    // lie at 50 and 67, which keeps them within the height of the icon.
    const double textX = iconImageView_->frame().maxX() + 12;
    nameLabel_ = ui::make<ui::Label>(ui::Rect{textX, 50, 100, 12});
    rankLabel_ = ui::make<ui::Label>(ui::Rect{textX, 50 + 12 + 5, 100, 12});
    for (auto* l : {nameLabel_.get(), rankLabel_.get()}) {
        l->setFont(widget::helveticaNeue(12));
        l->setTextColor(ui::Color::white());
        l->setTextAlignment(ui::TextAlignment::Left);
    }
    // These texts stay until a load succeeds and the manager has an own entry; setUpHeadData
    // returns early without one.
    nameLabel_->setText(kInitialName);
    rankLabel_->setText(kInitialRank);
    headBackView_->addSubview(iconImageView_);
    headBackView_->addSubview(nameLabel_);
    headBackView_->addSubview(rankLabel_);
    view()->addSubview(headBackView_);
}

void KivoraRankingViewController::buildPager() {
    const double w = screenWidth();
    const double h = ui::Screen::main().bounds().height();
    // The pager ends at kHeaderHeight + pageHeight, which is the height less the bottom bar and
    // (navigationBarHeight() + 20). buildBottom places its bar at that same y, so the two
    // expressions have to change together or a gap or overlap appears.
    const double pageHeight = h - kHeaderHeight - kBottomHeight - (navigationBarHeight() + 20);
    mainScrollView_ = ui::make<ui::ScrollView>(ui::Rect{0, kHeaderHeight, w, pageHeight});
    // Three pages of one screen width: at 375 the content is 1125 wide and the tables start at 0,
    // 375 and 750. Paging and the offset set on a category change both count on this.
    mainScrollView_->setContentSize({3 * w, pageHeight});
    mainScrollView_->setPagingEnabled(true);
    mainScrollView_->setShowsHorizontalScrollIndicator(false);
    mainScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self()));
    const std::weak_ptr<KivoraRankingViewController> weak = self();
    for (int i = 0; i < 3; ++i) {
        auto table = ui::make<ui::TableView>(ui::Rect{i * w, 0, w, pageHeight}, ui::TableViewStyle::Plain);
        // categoryOf takes this offset back off to tell which list a table shows, so tags must run
        // from kTableTag in the order of the categories.
        table->setTag(kTableTag + i);
        table->setBackgroundColor(ui::Color::clear());
        table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        table->setShowsVerticalScrollIndicator(false);
        table->setRowHeight(RankTableViewCell::kHeight);
        table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
        table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self()));
        footers_[static_cast<std::size_t>(i)] =
            kit::LoadMoreFooter::attach(*table, weak, &KivoraRankingViewController::loadMoreRankData);
        mainScrollView_->addSubview(table);
        // The move comes last, because table is null afterwards and the footer and the pager need
        // it first.
        tables_[static_cast<std::size_t>(i)] = std::move(table);
    }
    // A plain pointer; tables_ owns the table and keeps it alive.
    currentTabelView_ = tables_[0].get();
    view()->addSubview(mainScrollView_);
}

void KivoraRankingViewController::buildBottom() {
    const double w = screenWidth();
    const double h = ui::Screen::main().bounds().height();
    bottomIndicator_ = KivoraIndicator::initFindRankbottomIndicatorWithFrame(
        {0, h - (navigationBarHeight() + 20) - kBottomHeight, w, kBottomHeight}, 2,
        {kClassTitles[0], kClassTitles[1]}, ui::Color::white(), kBarColor);
    bottomIndicator_->setBackgroundColor(kHeaderColor);
    bottomIndicator_->setKRIndecatorDelegate(std::weak_ptr<KRIndicatorProtocol>(self()));
    view()->addSubview(bottomIndicator_);
}

// Called by moreClick when the filter is first opened. The panel is kept afterwards and only taken
// out of or put back into the view, so its buttons are made once.
void KivoraRankingViewController::buildFilterPanel() {
    const double w = screenWidth();
    filterfeldBackView_ = ui::make<ui::View>(ui::Rect{(w - kPanelWidth) / 2, 0, kPanelWidth, kPanelHeight});
    filterfeldBackView_->setBackgroundColor(kPanelColor);
    kr__makeRoundedWithRadius(*filterfeldBackView_, 4);
    const double rowHeight = kPanelHeight / 3;
    const std::weak_ptr<KivoraRankingViewController> weak = self();
    for (int i = 0; i < 3; ++i) {
        auto button = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{0, i * rowHeight, kPanelWidth, rowHeight});
        // filterClick turns the tag back into an index and from there into the filter number, so
        // the buttons follow the order of kFilterTitles.
        button->setTag(kFilterTag + i);
        button->setTitle(kFilterTitles[i], ui::ControlState::Normal);
        button->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
        button->titleLabel()->setFont(pageFont());
        button->addTarget(weak, &KivoraRankingViewController::filterClick, ui::ControlEvents::TouchUpInside);
        // The line lies at the top of a row and separates it from the one above, so the first row
        // has none.
        if (i > 0) {
            auto line = ui::make<ui::View>(ui::Rect{0, 0, kPanelWidth, 1});
            line->setBackgroundColor(kBandColor);
            button->addSubview(line);
        }
        filterfeldBackView_->addSubview(button);
    }
}

// --- Filter ----------------------------------------------------------------------------------

void KivoraRankingViewController::moreClick(ui::Button& sender) {
    // The button's selected state records whether the panel is open. The first tap selects it and
    // opens the panel; the second clears it and closes the panel.
    sender.setSelected(!sender.isSelected());
    if (!sender.isSelected()) {
        closeFilterPanel(true);
        return;
    }
    if (!filterfeldBackView_) buildFilterPanel();
    filterfeldBackView_->setAlpha(0);
    view()->addSubview(filterfeldBackView_);
    // The animation holds its own shared pointers to the two views and not the controller, so they
    // outlive it even if the page goes away.
    auto arrow = arrowImageView_;
    auto panel = filterfeldBackView_;
    ui::View::animate(kPanelDuration, [arrow, panel] {
        arrow->setTransform(ui::AffineTransform::rotation(std::numbers::pi));
        panel->setAlpha(1);
    });
}

void KivoraRankingViewController::closeFilterPanel(bool animated) {
    auto arrow = arrowImageView_;
    auto panel = filterfeldBackView_;
    if (!animated) {
        arrow->setTransform(ui::AffineTransform::identity());
        // The panel may not have been built yet, so it is tested before use here and in the
        // animated branch.
        if (panel) panel->removeFromSuperview();
        return;
    }
    ui::View::animate(
        kPanelDuration,
        [arrow, panel] {
            arrow->setTransform(ui::AffineTransform::identity());
            if (panel) panel->setAlpha(0);
        },
        [panel](bool) {
            // Removed when the fade has ended; removing it earlier would cut the fade short.
            if (panel) panel->removeFromSuperview();
        });
}

void KivoraRankingViewController::filterClick(ui::Button& sender) {
    const int i = sender.tag() - kFilterTag;
    if (i >= 0 && i < 3) {
        navigationTitleButton_->setTitle(kFilterTitles[i], ui::ControlState::Normal);
        // Filters count from 1 and tags from 0, so the second button, index 1, gives type 2. With
        // a tag outside the three, the title and filter stay as they were, though the load still
        // runs.
        type_ = i + 1;
    }
    // The panel closes here without going through moreClick, so the selected state is cleared by
    // hand. Left set, the next tap on the title would count as closing and the panel would not
    // open.
    navigationTitleButton_->setSelected(false);
    closeFilterPanel(false);
    enqueue({false, Clear::All});
}

// --- Category and class ----------------------------------------------------------------------

void KivoraRankingViewController::indicatorButtonClicked(ui::Button& sender) {
    const int i = sender.tag() - kTableTag;
    // A tag outside the three leaves the category as it was, so headIndex_ stays a valid index
    // into tables_.
    if (i >= 0 && i < 3) headIndex_ = i;
    currentTabelView_ = tables_[static_cast<std::size_t>(headIndex_)].get();
    mainScrollView_->setContentOffset({headIndex_ * screenWidth(), 0}, false);
    // Choosing a category asks for its first page again, even if its list already has rows; those
    // rows stay until the reply replaces them.
    enqueue({false, Clear::None});
}

void KivoraRankingViewController::bottomIndicatorButtonClicked(ui::Button& sender) {
    // The tag kTableTag means teams and any other tag means players. The category is kept, so a
    // change of class in the third category reloads the third list for the new class.
    bottomIndex_ = sender.tag() == kTableTag ? 0 : 1;
    headIndicator_->changeTitle(titles(bottomIndex_ == 0 ? kTeamTitles : kPlayerTitles));
    mainScrollView_->setContentOffset({headIndex_ * screenWidth(), 0}, false);
    enqueue({false, Clear::All});
}

void KivoraRankingViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    // Another scroll view's x offset says nothing about the category, so events not from the pager
    // are ignored.
    if (&scrollView != mainScrollView_.get()) return;
    // The offset divided by the width gives the page: 750 / 375 is 2. headIndex_ is not set here;
    // it changes in indicatorButtonClicked.
    headIndicator_->highLightFindIndicatorAtIndex(static_cast<int>(scrollView.contentOffset().x / screenWidth()));
}

// --- Loading ---------------------------------------------------------------------------------

void KivoraRankingViewController::refreshTeamRankTableType() { enqueue({false, Clear::None}); }

// Pull-up handler shared by the three footers. It passes no category, so the load goes to the one
// selected when it starts.
void KivoraRankingViewController::loadMoreRankData() { enqueue({true, Clear::None}); }

// A load asked for while another runs waits its turn in loads_; loadFinished picks it up.
void KivoraRankingViewController::enqueue(Load load) {
    loads_.push_back(load);
    runNextLoad();
}

// The list shown is replaced only by its reply, so a failed refresh keeps its rows and a failed
// first page is asked again by the next pull-up. After a change of filter or class the lists
// aside hold rows of the old query: they go, to be loaded when their category is chosen.
void KivoraRankingViewController::runNextLoad() {
    if (loadRunning_ || loads_.empty()) return;
    const Load load = loads_.front();
    loads_.pop_front();
    loadRunning_ = true;
    if (load.clear == Clear::All)
        for (int c = 0; c < 3; ++c)
            if (c != headIndex_) rankManager_->deleteMarr(c);
    auto manager = rankManager_;
    const std::int64_t id = teamId_;
    // The selection is read when the load starts, not when it was queued. If the filter goes from
    // 1 to 2 and then to 3 during a running load, both queued loads ask for filter 3.
    const int type = type_, category = headIndex_, rankClass = bottomIndex_;
    // The work writes the text here and the completion reads it; sharing the string keeps it alive
    // for both.
    auto result = std::make_shared<std::string>();
    const std::weak_ptr<KivoraRankingViewController> weak = self();
    view()->addSubview(hud_);
    hud_->showAnimated(
        true,
        [manager, id, type, category, rankClass, more = load.more, result] {
            *result = more ? manager->loadMoreTeamRankDataWithTeamId(id, type, category, rankClass)
                           : manager->refreshTeamRankDataWithTeamId(id, type, category, rankClass);
        },
        [weak, category, result] {
            if (auto s = weak.lock()) s->loadFinished(category, *result);
        });
}

void KivoraRankingViewController::loadFinished(int category, const std::string& result) {
    serverResult_ = result;
    hud_->removeFromSuperview();
    // The category comes from the load itself, as headIndex_ may have changed while the request
    // ran.
    footers_[static_cast<std::size_t>(category)]->endRefreshing();
    if (result == KivoraRankManager::kSuccess) setUpHeadData();
    else KivoraProgressHud::showProgressPaneWithString(result, *view());
    // Reloads the table now selected. If the user switched category during the load, that tap has
    // queued a load of its own, which reloads the table again when it ends.
    currentTabelView_->reloadData();
    ++loadsFinished_;
    // Must be cleared before the call below, since runNextLoad returns at once while it is set and
    // the queue would stop.
    loadRunning_ = false;
    runNextLoad();
}

void KivoraRankingViewController::setUpHeadData() {
    auto own = rankManager_->getRankUserModel();
    if (!own) return;
    const bool players = bottomIndex_ != 0;
    setImageWithURLString(*iconImageView_, own->imageUrl,
                          ui::Image::named(players ? RankTableViewCell::kPlayerPlaceholder
                                                   : RankTableViewCell::kTeamPlaceholder));
    nameLabel_->setText(own->name);
    // The unit depends on category and class. For an entry with property 12 and ranking 3 the
    // label reads 12, the unit, the separator, then 3.
    rankLabel_->setText(own->property + RankTableViewCell::unitOf(headIndex_, players) +
                        RankTableViewCell::kSeparator + own->ranking);
}

// --- The tables ------------------------------------------------------------------------------

int KivoraRankingViewController::categoryOf(const ui::TableView& tableView) const {
    // A tag outside the range is pulled to the nearest category, so the result can index the three
    // lists.
    return std::clamp(tableView.tag() - kTableTag, 0, 2);
}

int KivoraRankingViewController::countOf(int category) const {
    if (category == 0) return rankManager_->getRankTeamMatchCount();
    return category == 1 ? rankManager_->getRankScoreCount() : rankManager_->getRankIconCount();
}

// True when the list has no rows and its loader reports either an empty ranking or a failure. A
// failed refresh of a list that still has rows shows the rows and no notice.
bool KivoraRankingViewController::showsNotice(int category) const {
    const ListLoader& loader = rankManager_->loader(category);
    return countOf(category) == 0 && (loader.showsEmptyFace() || loader.showsFailureFace());
}

int KivoraRankingViewController::numberOfRows(ui::TableView& tableView, int) {
    // Nothing while the first page is on its way: ">_<" only after a reply that listed nothing.
    const int category = categoryOf(tableView);
    // The notice takes one row of its own. An empty list still waiting for its first reply gives 0
    // rows, and a list of 45 gives 45.
    return showsNotice(category) ? 1 : countOf(category);
}

std::optional<double> KivoraRankingViewController::heightForRow(ui::TableView& tableView, const ui::IndexPath&) {
    // With an empty list the one row there can be is the notice, so the count alone decides the
    // height.
    return countOf(categoryOf(tableView)) == 0 ? NodataTableViewCell::kHeight : RankTableViewCell::kHeight;
}

std::shared_ptr<ui::TableViewCell> KivoraRankingViewController::cellForRow(ui::TableView& tableView,
                                                                           const ui::IndexPath& indexPath) {
    const int category = categoryOf(tableView);
    // numberOfRows grants an empty list a row just for the notice, so a cell asked for here is
    // that one.
    if (countOf(category) == 0) {
        auto empty = NodataTableViewCell::cellWithTabelView(tableView);
        const ListLoader& loader = rankManager_->loader(category);
        // A failed load never reads as an empty ranking.
        empty->setNoticeStr(loader.showsFailureFace() ? loader.failureText() : kEmptyNotice);
        empty->setIsShowQQAndWechat(true);
        return empty;
    }
    auto cell = RankTableViewCell::cellWithTabelView(tableView);
    // The table's own category: a table left aside keeps showing the measure of its rows.
    cell->setCellSubviews(indexPath.row, category, bottomIndex_);
    if (bottomIndex_ != 0) cell->setPlayerModel(rankManager_->getRankPlayerMatchModel(indexPath.row, category));
    else cell->setTeamModel(rankManager_->getRankTeamMatchModel(indexPath.row, category));
    return cell;
}

void KivoraRankingViewController::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    const int category = categoryOf(tableView);
    auto* nav = navigationController();
    // The notice row leads nowhere, and without a navigation controller there is nothing to push
    // onto.
    if (countOf(category) == 0 || !nav) return;
    if (bottomIndex_ != 0) {
        auto player = rankManager_->getRankPlayerMatchModel(indexPath.row, category);
        // After a change of class the table on show keeps the old rows until the reply arrives.
        // The getter gives nullptr for a row of the other class, so a tap in that time opens
        // nothing; the team branch does the same.
        if (!player) return;
        auto page = ui::make<PlayerViewController>();
        page->isSub = true;
        page->sourceVC = 1;
        page->userID = std::to_string(player->usersId);
        page->chartName = player->userName;
        nav->pushViewController(page, true);
        return;
    }
    auto team = rankManager_->getRankTeamMatchModel(indexPath.row, category);
    if (!team) return;
    auto page = ui::make<FindTeamViewController>();
    page->sourceVC = 1;
    page->teamID = std::to_string(team->teamId);
    nav->pushViewController(page, true);
}
