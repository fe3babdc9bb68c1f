/*
 * Builds a sideways strip of match cards under a tappable title bar, with page dots at the bottom.
 * Two static builders create it, one from a list of matches and one with a single placeholder
 * card. Both set pageNum, call buildCommon for the bar and the scroll view, then add their cards,
 * the dots and the top strip. Afterwards a finished swipe recolours the current dot, and taps on
 * the bar or the plus sign go to the weakly held delegateVC.
 */
#include "kivora/app/KivoraSideScrollView.h"

#include <cmath>
#include <numbers>

#include "kivora/common/WidgetSupport.h"
#include "kivora/match/MyGameCell.h"
#include "kivora/model/ModelMatch.h"
#include "ui/Make.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/PageControl.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

namespace {

const ui::Color kCardColor = ui::Color::rgb(51, 50, 52);
const ui::Color kLineColor = ui::Color::rgb(90, 90, 90);
const ui::Color kComingDot = ui::Color::rgb(253, 188, 7);
const ui::Color kEmptyDot = ui::Color::rgb(225, 70, 89);

std::shared_ptr<ui::Label> label(const ui::Rect& frame, const std::string& text, double size, const ui::Color& color,
                                 ui::TextAlignment alignment) {
    auto l = ui::make<ui::Label>(frame);
    l->setText(text);
    l->setFont(widget::helveticaNeue(size));
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    return l;
}

// Calls a member function of the owner when the view is tapped. The view usually sits inside its
// owner, so a strong pointer in the handler would keep the owner alive for good.
template <class Owner>
void onTap(ui::View& view, std::weak_ptr<Owner> owner, void (Owner::*method)()) {
    view.setUserInteractionEnabled(true);
    view.addGestureRecognizer(ui::make<ui::TapGestureRecognizer>([owner, method](ui::GestureRecognizer&) {
        if (auto o = owner.lock()) ((*o).*method)();
    }));
}

}  // namespace

// The size is copied once, and both the layout and the page arithmetic use the copy. Changing the
// frame later does not move the cards.
KivoraSideScrollView::KivoraSideScrollView(const ui::Rect& frame) : ui::View(frame) {
    viewWidth = static_cast<float>(frame.width());
    viewHeight = static_cast<float>(frame.height());
}

// Two statuses of 0 with a run state of 0 mean a coming match. A non-zero run state is enough to
// count it as started, and so is a non-zero sum of the statuses.
bool KivoraSideScrollView::isStartedOrScored(const ModelMatch& match) {
    return match.teamAStatus + match.teamBStatus != 0 || match.matchRunState != 0;
}

// pageNum must be set before this call, since the scrollable width depends on it. It also uses
// shared_from_this, which does not work inside a constructor, so the builders call it once the
// object exists.
void KivoraSideScrollView::buildCommon() {
    const double w = viewWidth;
    const double h = viewHeight;
    std::weak_ptr<KivoraSideScrollView> self =
        std::static_pointer_cast<KivoraSideScrollView>(shared_from_this());

    auto bar = ui::make<ui::View>(ui::Rect{0, 0, w, kTitleBarHeight});
    bar->setBackgroundColor(kCardColor);
    bar->addSubview(label({15, 0, w - 30, kTitleBarHeight}, kTitle, 13, ui::Color::white(), ui::TextAlignment::Left));
    auto arrowArea = ui::make<ui::View>(ui::Rect{w - 40, 0, 40, kTitleBarHeight});
    auto arrow = ui::make<ui::ImageView>(ui::Rect{17, 15, 7, 12});
    arrow->setImage(ui::Image::named("arrow-left7"));
    // Half a turn makes the left-pointing image point to the right.
    arrow->setTransform(ui::AffineTransform::rotation(std::numbers::pi));
    arrowArea->addSubview(arrow);
    bar->addSubview(arrowArea);
    auto line = ui::make<ui::View>(ui::Rect{15, 41.5, w - 30, 0.5});
    line->setBackgroundColor(kLineColor);
    bar->addSubview(line);
    // The whole bar reacts to the tap, not just the arrow at its end.
    onTap(*bar, self, &KivoraSideScrollView::allScheduleClicked);
    addSubview(bar);

    mainScrollView = ui::make<ui::ScrollView>(ui::Rect{0, kTitleBarHeight, w, h - 30});
    // Three pages at a width of 320 make the content 960 wide.
    mainScrollView->setContentSize({w * pageNum, h - 30});
    mainScrollView->setPagingEnabled(true);
    mainScrollView->setBounces(false);
    mainScrollView->setShowsHorizontalScrollIndicator(false);
    mainScrollView->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self.lock()));
    addSubview(mainScrollView);
}

void KivoraSideScrollView::addTopStrip() {
    // Over the cards' top edge.
    auto strip = ui::make<ui::View>(ui::Rect{0, kTitleBarHeight, static_cast<double>(viewWidth), 2.5});
    strip->setBackgroundColor(kCardColor);
    addSubview(strip);
}

// Cards keep the order of the list, while the dots and the lines treat the first
// unrecoredMatchPosition pages as the started ones. The list must therefore come with started
// matches first and coming ones after them.
std::shared_ptr<KivoraSideScrollView> KivoraSideScrollView::initMainPageTeamScheduleSlidesWithFrame(
    const ui::Rect& frame, const std::vector<std::shared_ptr<ModelMatch>>& matchList,
    std::weak_ptr<KivoraSideScrollViewDelegate> delegateVC) {
    auto v = ui::make<KivoraSideScrollView>(frame);
    v->delegateVC = delegateVC;
    for (const auto& m : matchList)
        if (m) v->matchList.push_back(m);
    // Counted after null entries were dropped, so each page has a card.
    v->pageNum = static_cast<std::int32_t>(v->matchList.size());
    v->buildCommon();
    const double w = v->viewWidth;
    const double h = v->viewHeight;
    // If the delegate is already gone, lock gives null and the cells get an empty pointer.
    const std::weak_ptr<MyGameCellDelegate> cellDelegate = delegateVC.lock();
    for (std::size_t i = 0; i < v->matchList.size(); ++i) {
        const auto& match = v->matchList[i];
        std::shared_ptr<MyGameCell> cell;
        if (isStartedOrScored(*match)) {
            cell = MyGameCell::initMainPageHistoryCellWithStyle(ui::TableViewCellStyle::Default, kReuseIdentifier,
                                                                match);
            ++v->unrecoredMatchPosition;
        } else {
            cell = MyGameCell::initMainPageScheduleCellWithStyle(ui::TableViewCellStyle::Default, kReuseIdentifier,
                                                                 match);
            ++v->unStartedMatchPosition;
        }
        cell->setDelegate(cellDelegate);
        // Card i begins at i * w, which lines it up with the paging steps of the scroll view.
        cell->setFrame({static_cast<double>(i) * w, 0, w, h - 30});
        v->mainScrollView->addSubview(cell);
    }

    const double screenW = ui::Screen::main().bounds().size.width;
    v->pageControl = ui::make<ui::PageControl>(ui::Rect{screenW * 0.25, h - 20, screenW * 0.5, 20});
    v->pageControl->setNumberOfPages(v->pageNum);
    v->pageControl->setCurrentPage(0);
    // Swipes alone change the page; a tap on the dots would move the dot without moving the cards.
    v->pageControl->setUserInteractionEnabled(false);
    v->addSubview(v->pageControl);

    const int started = v->unrecoredMatchPosition;
    const int coming = v->unStartedMatchPosition;
    // With one card or none there is nothing to scroll to and no need for lines, so only the dot
    // colour is set. An empty list ends up here with a white dot colour.
    if (started + coming <= 1) {
        v->pageControl->setCurrentPageIndicatorTintColor(coming == 0 ? ui::Color::white() : kComingDot);
    } else {
        // Opens at the first coming match, or at the last started one if none is coming. With 3
        // started and 2 coming that is page 3; with 3 started and 0 coming it is page 2.
        const int page = coming == 0 ? started - 1 : started;
        v->mainScrollView->setContentOffset({page * w, 0});
        v->pageControl->setCurrentPage(page);
        v->pageControl->setCurrentPageIndicatorTintColor(coming == 0 ? ui::Color::white() : kComingDot);
        // A slot per dot (16 points while they fit): white under the past cards, red under the coming ones.
        const double slot = v->pageControl->dotPitch();
        // The control is half the screen wide, so screenW * 0.25 is its middle in its own
        // coordinates. On a screen 320 wide with 16-point slots, 3 started and 2 coming matches
        // give x = 80 - 8 * 5 = 40. The white line then runs from 40 to 88 and the red one from 88
        // to 120.
        const double x = screenW * 0.25 - slot / 2 * (started + coming);
        auto white = ui::make<ui::ImageView>(ui::Rect{x, 19, slot * started, 0.5});
        white->setImage(ui::Image::named("icon_line_white"));
        // The image is anchored at the left and clipping cuts off what reaches beyond its slots.
        // The red line mirrors this from the right, so the cut ends meet where the two lines join.
        white->setContentMode(ui::ContentMode::Left);
        white->setClipsToBounds(true);
        v->pageControl->addSubview(white);
        auto red = ui::make<ui::ImageView>(ui::Rect{x + slot * started, 19, slot * coming, 0.5});
        red->setImage(ui::Image::named("icon_line_red"));
        red->setContentMode(ui::ContentMode::Right);
        red->setClipsToBounds(true);
        v->pageControl->addSubview(red);
        v->startedLine = white;
        v->comingLine = red;
    }
    v->addTopStrip();
    return v;
}

// An empty failure text means there are simply no matches: the card shows kEmptyText and a plus
// sign that can be tapped. With a failure text the card shows that text and leaves the plus sign
// out.
std::shared_ptr<KivoraSideScrollView> KivoraSideScrollView::initMainPageNoMatchViewWithFrame(
    const ui::Rect& frame, std::weak_ptr<KivoraSideScrollViewDelegate> delegateVC, const std::string& failure) {
    auto v = ui::make<KivoraSideScrollView>(frame);
    v->delegateVC = delegateVC;
    v->pageNum = 1;
    v->buildCommon();
    const double w = v->viewWidth;
    const double h = v->viewHeight;
    std::weak_ptr<KivoraSideScrollView> weak = v;

    auto card = ui::make<ui::View>(ui::Rect{0, 0, w, h - 80});
    card->setBackgroundColor(kCardColor);
    card->layer().setCornerRadius(2.5);
    auto box = ui::make<ui::View>(ui::Rect{15, 15, w - 30, h - 110});
    box->setBackgroundColor(kCardColor);
    box->layer().setBorderWidth(0.5);
    box->layer().setBorderColor(kLineColor);
    const double boxW = w - 30;
    const double boxH = h - 110;
    // Centres the 40-point logos at one sixth and five sixths of the box. For a box 290 wide they
    // start at about 28.3 and 221.7.
    for (double x : {boxW / 6 - 20, boxW / 6 * 5 - 20}) {
        auto logo = ui::make<ui::ImageView>(ui::Rect{x, (boxH - 40) / 2, 40, 40});
        logo->setImage(ui::Image::named("icon_team_nil"));
        box->addSubview(logo);
    }
    if (failure.empty()) {
        auto plus = label({(boxW - 80) / 2, (boxH - 26) / 2, 80, 26}, "+", 15, ui::Color::rgb(153, 153, 153),
                          ui::TextAlignment::Center);
        plus->layer().setCornerRadius(3);
        plus->layer().setBorderWidth(0.5);
        plus->layer().setBorderColor(kLineColor);
        onTap(*plus, weak, &KivoraSideScrollView::addGameClicked);
        box->addSubview(plus);
    }
    // The box is h - 110 high, so y = h - 155 puts the text 45 points above its lower edge.
    box->addSubview(label({0, h - 155, boxW, 20}, failure.empty() ? std::string(kEmptyText) : failure, 13,
                          ui::Color::white(), ui::TextAlignment::Center));
    card->addSubview(box);
    v->mainScrollView->addSubview(card);

    v->pageControl = ui::make<ui::PageControl>(ui::Rect{w / 2 - 20, h - 20, 40, 20});
    v->pageControl->setNumberOfPages(1);
    v->pageControl->setCurrentPage(0);
    v->pageControl->setUserInteractionEnabled(false);
    v->pageControl->setCurrentPageIndicatorTintColor(kEmptyDot);
    v->addSubview(v->pageControl);
    v->addTopStrip();
    return v;
}

// Pages count from 0, so with 3 started matches page 2 is still white and page 3 gets kComingDot.
void KivoraSideScrollView::colourCurrentDot(int page) {
    pageControl->setCurrentPage(page);
    pageControl->setCurrentPageIndicatorTintColor(page < unrecoredMatchPosition ? ui::Color::white() : kComingDot);
}

void KivoraSideScrollView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    // Guards the division against a zero width. The dots are created after the scroll view already
    // has its delegate, so they may still be null here.
    if (viewWidth <= 0 || !pageControl) return;
    // At a width of 320 an offset of 640 gives page 2; the cast drops any fraction.
    colourCurrentDot(static_cast<int>(scrollView.contentOffset().x / viewWidth));
}

// Once the delegate is gone a tap has no effect, and the same holds for addGameClicked.
void KivoraSideScrollView::allScheduleClicked() {
    if (auto owner = delegateVC.lock()) owner->scheduleBtnClicked();
}

void KivoraSideScrollView::addGameClicked() {
    if (auto owner = delegateVC.lock()) owner->addGameOrActivityBtnClicked();
}
