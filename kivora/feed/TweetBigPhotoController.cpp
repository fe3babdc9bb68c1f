/*
 * Shows one picture full width with a remove button under it. The constructor makes sure a layout
 * builder is registered, the builder fills the view fields of the page that loads it, and
 * viewDidLoad then puts the picture in. A tap on remove pops the page and reports a null picture
 * to the delegate.
 */
#include "kivora/feed/TweetBigPhotoController.h"

#include <mutex>

#include "kivora/common/WidgetSupport.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/InterfaceFiles.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

void TweetBigPhotoController::registerInterfaceFile() {
    ui::InterfaceFiles::registerFile(kInterfaceFile, [](ui::Responder* owner) {
        const ui::Rect screen = ui::Screen::main().bounds();
        auto root = ui::make<ui::View>(screen);
        auto photo = ui::make<ui::ImageView>(ui::Rect{0, 20, screen.width(), screen.width()});
        photo->setContentMode(ui::ContentMode::ScaleAspectFit);
        root->addSubview(photo);
        auto remove = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{20, screen.width() + 50, screen.width() - 40, 40});
        remove->setTitle(kRemove, ui::ControlState::Normal);
        remove->setBackgroundColor(widget::colors::kWarning);
        root->addSubview(remove);
        if (auto* page = dynamic_cast<TweetBigPhotoController*>(owner)) {
            page->bigPhoto = photo;
            page->removeButton = remove;
            // The page owns this button, so the target is weak to avoid a reference cycle.
            // shared_from_this also needs the page to be held by a shared_ptr before the layout
            // loads.
            remove->addTarget(std::weak_ptr<TweetBigPhotoController>(
                                  std::static_pointer_cast<TweetBigPhotoController>(page->shared_from_this())),
                              &TweetBigPhotoController::delege, ui::ControlEvents::TouchUpInside);
        }
        return ui::InterfaceFiles::Objects{root};
    });
}

TweetBigPhotoController::TweetBigPhotoController() : BaseViewController(kInterfaceFile) {
    static std::once_flag registered;
    std::call_once(registered, [] {
        if (!ui::InterfaceFiles::has(kInterfaceFile)) registerInterfaceFile();
    });
}

void TweetBigPhotoController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    // The caller has to set image before the view loads, as it is read here once.
    if (bigPhoto) bigPhoto->setImage(image);
}

void TweetBigPhotoController::delege() {
    // Popping may release the last other reference to this page, and delegate is still read
    // afterwards.
    auto keep = shared_from_this();
    if (auto* nav = navigationController()) nav->popViewController(true);
    if (auto d = delegate.lock()) d->getimage(nullptr);
}
