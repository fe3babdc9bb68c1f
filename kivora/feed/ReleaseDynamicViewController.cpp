// The post form: its views, the text, and the photo grid with the picker and the viewer.
#include "kivora/feed/ReleaseDynamicViewController.h"

#include <algorithm>

#include "kit/PhotoLibrary.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/feed/noDataCollectionViewCell.h"
#include "kivora/feed/showImageViewController.h"
#include "kivora/net/KivoraRequestController.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextInput.h"
#include "ui/TextView.h"

namespace {

ui::Size screenSize() { return ui::Screen::main().bounds().size; }
double itemSide() { return (screenSize().width - 45) / 4; }

}  // namespace

ReleaseDynamicViewController::ReleaseDynamicViewController() = default;
ReleaseDynamicViewController::~ReleaseDynamicViewController() = default;

const std::vector<std::shared_ptr<PhotoEntry>>& ReleaseDynamicViewController::imageMarr() {
    // The ready picture is the list's first entry from the list's first use on.
    if (!imagesMade_) {
        imagesMade_ = true;
        if (image) imageMarr_.push_back(PhotoEntry::readyPicture(image));
    }
    return imageMarr_;
}

void ReleaseDynamicViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The form lays out under the bar: B + 20 is its first free line.
    setExtendedLayoutIncludesOpaqueBars(true);
    buildBarItems();
    buildTextArea();
    photoVC_ = ui::make<photoAlbumViewController>();
    photoVC_->setDelegate(weakAs<photoAlbumViewControllerDelegate>());
    buildGrid();
    buildMatchRow();
    buildVisibilityRow();
    setNavigationBarWithTitle(kTitle);
    request_ = std::make_shared<KivoraRequestController>();
    sendHud_ = std::make_shared<KivoraProgressHud>();
    contentStr_.clear();
    visibleRange_ = 0;
    observeText();
}

void ReleaseDynamicViewController::buildBarItems() {
    const auto weak = weakAs<ReleaseDynamicViewController>();
    navigationItem().setLeftBarButtonItem(getBarButtonItemWithImage(ui::Image::named(kBackImage), [weak] {
        if (auto s = weak.lock()) s->backClick();
    }));
    const double b = navigationBarHeight();
    sendButton_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{0, 0, b, b});
    sendButton_->setTitle(std::string(kSend), ui::ControlState::Normal);
    sendButton_->titleLabel()->setFont(widget::helveticaNeue(15));
    sendButton_->setTitleColor(kAccentColor, ui::ControlState::Normal);
    sendButton_->addTarget(weak, &ReleaseDynamicViewController::sendClick, ui::ControlEvents::TouchUpInside);
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(sendButton_));
}

void ReleaseDynamicViewController::buildTextArea() {
    const double w = screenSize().width;
    const double h = w * 130 / 375;
    textArea_ = ui::make<ui::View>(ui::Rect{0, navigationBarHeight() + 20, w, h});
    textArea_->setBackgroundColor(ui::Color::rgb(50, 51, 52));
    textView_ = ui::make<ui::TextView>(ui::Rect{15, 15, w - 30, h - 15});
    textView_->setTextColor(ui::Color::white());
    textView_->setFont(widget::helveticaNeue(15));
    textView_->setBackgroundColor(ui::Color::clear());
    placeholder_ = ui::make<ui::Label>(ui::Rect{15, 18, 120, 25});
    placeholder_->setText(kPlaceholder);
    placeholder_->setTextColor(ui::Color::rgb(151, 151, 151));
    placeholder_->setFont(widget::helveticaNeue(15));
    placeholder_->setUserInteractionEnabled(false);
    textArea_->addSubview(textView_);
    textArea_->addSubview(placeholder_);
    view()->addSubview(textArea_);
}

void ReleaseDynamicViewController::observeText() {
    const auto weak = weakAs<ReleaseDynamicViewController>();
    textChanged_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::kTextViewTextDidChangeNotification, [weak](const base::Notification& n) {
            auto s = weak.lock();
            auto* const* box = std::any_cast<ui::TextView*>(&n.object);
            if (!s || !box || *box != s->textView_.get()) return;
            // The empty text too: a text typed and deleted again is no text.
            s->contentStr_ = s->textView_->text();
            s->placeholder_->setHidden(!s->contentStr_.empty());
        });
}

void ReleaseDynamicViewController::buildGrid() {
    const ui::Size screen = screenSize();
    const double side = itemSide();
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setItemSize({side, side});
    layout->setMinimumLineSpacing(5);
    layout->setMinimumInteritemSpacing(5);
    layout->setSectionInset({0, 5, 0, 5});
    grid_ = ui::make<ui::CollectionView>(
        ui::Rect{0, textArea_->frame().maxY() + 10, screen.width, screen.height - 5 * side}, layout);
    grid_->setBackgroundColor(kPanelColor);
    // The cells take their own taps: the picture shows, the mark deletes, the add cell adds.
    grid_->setAllowsSelection(false);
    grid_->registerClass<ReleaseDynamicViewCollectionViewCell>(ReleaseDynamicViewCollectionViewCell::kReuseIdentifier);
    grid_->registerClass<noDataCollectionViewCell>(noDataCollectionViewCell::kReuseIdentifier);
    grid_->setDataSource(weakAs<ui::CollectionViewDataSource>());
    grid_->setDelegate(weakAs<ui::CollectionViewDelegate>());
    view()->addSubview(grid_);
}

int ReleaseDynamicViewController::numberOfItems(ui::CollectionView&, int) {
    const int n = static_cast<int>(imageMarr().size());
    return n >= kMostPhotos ? n : n + 1;
}

std::shared_ptr<ui::CollectionViewCell> ReleaseDynamicViewController::cellForItem(ui::CollectionView& view,
                                                                                 const ui::IndexPath& indexPath) {
    const auto& photos = imageMarr();
    const auto i = static_cast<std::size_t>(indexPath.row);
    if (i >= photos.size()) {
        auto add = std::static_pointer_cast<noDataCollectionViewCell>(
            view.dequeueReusableCell(noDataCollectionViewCell::kReuseIdentifier, indexPath));
        add->setDelegate(weakAs<ReleaseDynamicViewCollectionViewCellDelegate>());
        return add;
    }
    auto cell = std::static_pointer_cast<ReleaseDynamicViewCollectionViewCell>(
        view.dequeueReusableCell(ReleaseDynamicViewCollectionViewCell::kReuseIdentifier, indexPath));
    cell->setDelegate(weakAs<ReleaseDynamicViewCollectionViewCellDelegate>());
    cell->setDict(photos[i]);
    return cell;
}

void ReleaseDynamicViewController::addImage() {
    const auto status = kit::PhotoLibrary::authorizationStatus();
    if (status == kit::Authorization::Restricted || status == kit::Authorization::Denied) return toast(kNoLibrary);
    // One picker for the form's life, each time the root of a new stack.
    if (photoVC_->parentViewController()) photoVC_->removeFromParentViewController();
    photoVC_->setHidesBottomBarWhenPushed(true);
    present(ui::make<ui::NavigationController>(photoVC_), true);
}

void ReleaseDynamicViewController::getSelectImage(const std::vector<std::shared_ptr<PhotoEntry>>& entries) {
    imageMarr();
    bool tooMany = false;
    for (const auto& entry : entries) {
        if (std::find(imageMarr_.begin(), imageMarr_.end(), entry) != imageMarr_.end()) continue;
        // The grid holds nine: a ready picture plus nine ticks leaves the last tick out.
        if (static_cast<int>(imageMarr_.size()) >= kMostPhotos) {
            entry->setTicked(false);
            tooMany = true;
            continue;
        }
        imageMarr_.push_back(entry);
        // A photo whose picture does not decode leaves the grid rather than travel without bytes.
        const auto weak = weakAs<ReleaseDynamicViewController>();
        entry->loadFullScreenImage([weak, entry](bool found) {
            auto s = weak.lock();
            if (s && !found && !s->sending_) s->takeOff(entry);
        });
    }
    if (tooMany) {
        base::NotificationCenter::defaultCenter().post(kivora::notification::kReloadData);
        toast(photoAlbumViewController::kTooMany);
    }
    grid_->reloadData();
}

void ReleaseDynamicViewController::reloadCollectionView(const std::shared_ptr<PhotoEntry>& entry) { takeOff(entry); }

void ReleaseDynamicViewController::takeOff(const std::shared_ptr<PhotoEntry>& entry) {
    imageMarr();
    const auto it = std::find(imageMarr_.begin(), imageMarr_.end(), entry);
    if (it == imageMarr_.end()) return;
    entry->setTicked(false);
    imageMarr_.erase(it);
    base::NotificationCenter::defaultCenter().post(kivora::notification::kReloadData);
    grid_->reloadData();
}

void ReleaseDynamicViewController::showImage(const std::shared_ptr<PhotoEntry>& entry) {
    const auto& photos = imageMarr();
    const auto it = std::find(photos.begin(), photos.end(), entry);
    auto* nav = navigationController();
    if (it == photos.end() || !nav) return;
    auto viewer = ui::make<showImageViewController>();
    viewer->setImageData(photos);
    viewer->setIndex(static_cast<int>(it - photos.begin()));
    nav->pushViewController(viewer, true);
}

void ReleaseDynamicViewController::toast(const std::string& text) {
    KivoraProgressHud::showProgressPaneWithString(text, *view());
}
