/*
 * Reads the camera roll into a list of PhotoEntry objects and lets the user tick them in a grid.
 * The entries are shared with the cells, the viewer and the delegate, and the ticks live in them,
 * so the button states, the badge and the result are worked out from the list each time. A tick in
 * a cell comes back through selectImage(), a "reloadData" notification through reloadData(), and
 * both end in showTickState(). done() hands the ticked entries over, while cancel() clears them.
 */
#include "kivora/feed/photoAlbumViewController.h"

#include <algorithm>

#include "kit/PhotoLibrary.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/feed/showImageViewController.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace {

constexpr const char* kEmptyCell = "photoAlbumEmptyCell";

ui::Size screenSize() { return ui::Screen::main().bounds().size; }

// Falls back to the standard height when the picker is not inside a navigation controller.
double barHeight(const ui::ViewController& screen) {
    if (auto* nav = screen.navigationController()) return nav->navigationBar().frame().size.height;
    return ui::NavigationBar::kHeight;
}

std::shared_ptr<ui::Button> bottomButton(const ui::Rect& frame, const char* title, const ui::Color& color) {
    auto button = ui::make<ui::Button>(ui::ButtonType::Custom, frame);
    button->setTitle(std::string(title), ui::ControlState::Normal);
    button->setTitleColor(color, ui::ControlState::Normal);
    button->titleLabel()->setFont(widget::helveticaNeue(15));
    return button;
}

}  // namespace

// showTickState() comes last: it returns at once while the bottom bar's buttons do not exist, and
// they would then start out enabled.
void photoAlbumViewController::viewDidLoad() {
    setExtendedLayoutIncludesOpaqueBars(true);
    view()->setBackgroundColor(kBackground);
    readCameraRoll();
    buildGrid();
    buildBottomBar();
    showTickState();
}

// The roll is read once: photos only, in library order, turned newest first once the group's
// last asset (a movie too) has passed.
void photoAlbumViewController::readCameraRoll() {
    std::vector<std::shared_ptr<PhotoEntry>> read;
    kit::PhotoLibrary::enumerateCameraRoll([&](const kit::Asset* asset) {
        if (!asset) {
            std::reverse(read.begin(), read.end());
            imageMarr_ = std::move(read);
            return;
        }
        if (asset->type == kit::AssetType::Photo)
            read.push_back(PhotoEntry::inLibrary(asset->photo.url, asset->photo.fileName));
    });
}

void photoAlbumViewController::buildGrid() {
    const ui::Size screen = screenSize();
    // The grid fills the space between the navigation bar and the bottom bar. With a 44-point bar
    // on a 320 x 568 screen it starts at 64 and is 568 - 45 - 64 = 459 high, ending at 523 where
    // the bottom bar begins.
    const double top = barHeight(*this) + 20;
    // At a width of 320 a side is (320 - 45) / 4 = 68.75. Four cells take 275, their three gaps at
    // least 15 and the two insets 20, together 310, so four fit in a row and a fifth does not.
    // Larger spacing or insets have to be matched by the 45.
    const double side = (screen.width - 45) / 4;
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setItemSize({side, side});
    layout->setMinimumLineSpacing(kSpacing);
    layout->setMinimumInteritemSpacing(kSpacing);
    layout->setSectionInset({kInset, kInset, kInset, kInset});
    grid_ = ui::make<ui::CollectionView>(ui::Rect{0, top, screen.width, screen.height - kBottomBarHeight - top}, layout);
    grid_->setBackgroundColor(ui::Color::clear());
    // Cells take their own taps: beside the tick opens, the tick area toggles.
    grid_->setAllowsSelection(false);
    grid_->registerClass<photoAlbumCollectionViewCell>(photoAlbumCollectionViewCell::kReuseIdentifier);
    grid_->registerClass<ui::CollectionViewCell>(kEmptyCell);
    grid_->setDataSource(weakAs<ui::CollectionViewDataSource>());
    grid_->setDelegate(weakAs<ui::CollectionViewDelegate>());
    view()->addSubview(grid_);
}

void photoAlbumViewController::buildBottomBar() {
    const ui::Size screen = screenSize();
    const double w = screen.width;
    auto bar = ui::make<ui::View>(ui::Rect{0, screen.height - kBottomBarHeight, w, kBottomBarHeight});
    bar->setBackgroundColor(ui::Color::rgb(250, 250, 250));
    auto rule = ui::make<ui::View>(ui::Rect{0, 0, w, 1});
    rule->setBackgroundColor(ui::Color::rgb(190, 190, 190));
    bar->addSubview(rule);

    previewButton_ = bottomButton({10, 10, 30, 30}, kPreview, ui::Color::black());
    previewButton_->setBackgroundColor(ui::Color::clear());
    previewButton_->addTarget(weakAs<photoAlbumViewController>(), &photoAlbumViewController::preview,
                              ui::ControlEvents::TouchUpInside);
    doneButton_ = bottomButton({w - 70, 10, 60, 28}, kDone, ui::Color::white());
    doneButton_->setBackgroundColor(ui::Color::rgb(108, 204, 230));
    kr__makeRoundedWithRadius(*doneButton_, 3);
    doneButton_->addTarget(weakAs<photoAlbumViewController>(), &photoAlbumViewController::done,
                           ui::ControlEvents::TouchUpInside);
    // The badge sits over the top right corner of "完成": at a width of 320 the button runs from 250
    // to 310 and the badge from 298 to 316.
    badge_ = ui::make<ui::Label>(ui::Rect{w - 22, 4, 18, 18});
    badge_->setBackgroundColor(ui::Color::rgb(219, 31, 1));
    badge_->setTextColor(ui::Color::white());
    badge_->setTextAlignment(ui::TextAlignment::Center);
    badge_->setFont(widget::helveticaNeue(12));
    kr__makeRounded(*badge_);
    // The badge is added last so that it lies in front of the button it overlaps.
    for (auto v : std::initializer_list<std::shared_ptr<ui::View>>{previewButton_, doneButton_, badge_}) bar->addSubview(v);
    view()->addSubview(bar);
}

// The bar is set up at every appearance because it belongs to the navigation controller and is
// shared with the viewer pushed from here. The observer is added only once, as this also runs on
// each return from the viewer. Its token is kept when the picker is dismissed, so a photo removed
// in the form meanwhile still updates the ticks.
void photoAlbumViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    setUpBar();
    if (!reloadToken_) {
        // Held weakly, so the notification centre does not keep the picker alive.
        const auto weak = weakAs<photoAlbumViewController>();
        reloadToken_ = base::NotificationCenter::defaultCenter().addObserver(
            kivora::notification::kReloadData, [weak](const base::Notification&) {
                if (auto s = weak.lock()) s->reloadData();
            });
    }
}

void photoAlbumViewController::setUpBar() {
    setTitle(kTitle);
    auto* nav = navigationController();
    if (!nav) return;
    auto& bar = nav->navigationBar();
    ui::TextAttributes title;
    title.color = ui::Color::white();
    // The title grows with the screen: 17 points at a width of 320, about 19.9 at 375.
    title.font = ui::Font::systemFont(screenSize().width * 17 / 320);
    bar.setTitleTextAttributes(title);
    bar.setTranslucent(true);
    bar.setBackgroundImage(createImageWithColor(kBarBackground));
    navigationItem().setHidesBackButton(true);
    const double h = barHeight(*this);
    auto cancelButton = bottomButton({0, 0, h, h}, kCancel, ui::Color::white());
    cancelButton->addTarget(weakAs<photoAlbumViewController>(), &photoAlbumViewController::cancel,
                            ui::ControlEvents::TouchUpInside);
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(cancelButton));
}

// The result follows the grid, newest photo first, and not the order in which the photos were
// ticked.
std::vector<std::shared_ptr<PhotoEntry>> photoAlbumViewController::tickedEntries() const {
    std::vector<std::shared_ptr<PhotoEntry>> out;
    for (const auto& e : imageMarr_)
        if (e->ticked()) out.push_back(e);
    return out;
}

// Counted afresh on each call: ticks are also changed outside this screen, and a stored number
// could fall behind them.
int photoAlbumViewController::tickedCount() const {
    return static_cast<int>(std::count_if(imageMarr_.begin(), imageMarr_.end(), [](auto& e) { return e->ticked(); }));
}

void photoAlbumViewController::showTickState() {
    // reloadData() and cancel() are public and may be called before the view is loaded, when there
    // are no buttons to update.
    if (!previewButton_) return;
    const int ticked = tickedCount();
    const bool any = ticked > 0;
    for (auto* button : {previewButton_.get(), doneButton_.get()}) {
        button->setEnabled(any);
        button->setAlpha(any ? 1 : 0.5);
    }
    badge_->setHidden(!any);
    badge_->setText(std::to_string(ticked));
}

void photoAlbumViewController::selectImage() { showTickState(); }

void photoAlbumViewController::reloadData() {
    showTickState();
    if (grid_) grid_->reloadData();
}

// The limit is tested here and not while ticking: a tenth tick is accepted and the badge shows 10,
// but "完成" then shows the message and stays open with the ticks kept. Nine pass. The delegate gets
// the full set each time, including photos ticked at an earlier showing, so it must not simply
// append them to what it already has.
void photoAlbumViewController::done() {
    if (tickedCount() > kMostTicks) return KivoraProgressHud::showProgressPaneWithString(kTooMany, *view());
    if (auto d = delegate_.lock()) d->getSelectImage(tickedEntries());
    dismiss(true);
}

// Clears the ticks from earlier showings too, and does not call the delegate. The grid is redrawn
// before leaving because the same picker is presented again later.
void photoAlbumViewController::cancel() {
    for (auto& e : imageMarr_) e->setTicked(false);
    reloadData();
    dismiss(true);
}

// Opens the viewer without waiting for any picture, since ticking a cell has already started its
// full-screen load.
void photoAlbumViewController::preview() {
    auto ticked = tickedEntries();
    if (!ticked.empty()) showViewer(std::move(ticked));
}

// Opens the viewer only once the full-screen picture is reported as found; otherwise nothing
// happens. The callback holds the entry so that it lives until the answer, but the picker only
// weakly, so a late answer after it is gone is dropped. The photo's tick is left as it is.
void photoAlbumViewController::openImage(const std::shared_ptr<PhotoEntry>& entry) {
    const auto weak = weakAs<photoAlbumViewController>();
    entry->loadFullScreenImage([weak, entry](bool found) {
        auto s = weak.lock();
        if (s && found) s->showViewer({entry});
    });
}

void photoAlbumViewController::showViewer(std::vector<std::shared_ptr<PhotoEntry>> entries) {
    auto* nav = navigationController();
    if (!nav) return;
    auto viewer = ui::make<showImageViewController>();
    viewer->setImageData(std::move(entries));
    nav->pushViewController(viewer, true);
}

// Never 0: an empty roll still gets one item, the blank cell. cellForItem() has to make the same
// test for emptiness, or it would index into an empty list.
int photoAlbumViewController::numberOfItems(ui::CollectionView&, int) {
    return imageMarr_.empty() ? 1 : static_cast<int>(imageMarr_.size());
}

std::shared_ptr<ui::CollectionViewCell> photoAlbumViewController::cellForItem(ui::CollectionView& view,
                                                                             const ui::IndexPath& indexPath) {
    if (imageMarr_.empty()) {
        auto blank = view.dequeueReusableCell(kEmptyCell, indexPath);
        blank->setBackgroundColor(ui::Color::white());
        return blank;
    }
    auto cell = std::static_pointer_cast<photoAlbumCollectionViewCell>(
        view.dequeueReusableCell(photoAlbumCollectionViewCell::kReuseIdentifier, indexPath));
    // Set on every pass, as the grid may hand out a new cell or a reused one.
    cell->setDelegate(weakAs<photoAlbumCollectionViewCellDelegate>());
    cell->setDataDict(imageMarr_[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}
