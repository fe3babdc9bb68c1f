#include "kivora/base/BaseViewController.h"

#include <typeinfo>

#include "base/Log.h"
#include "kit/ProgressOverlay.h"
#include "kit/RefreshControl.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/InterfaceFiles.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ScreenEdgePanGestureRecognizer.h"
#include "ui/View.h"

namespace {

std::shared_ptr<ui::Button> actionButton(const ui::Rect& frame, BaseViewController::Action action) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
    if (action) button->addTarget([action](ui::Control&) { action(); }, ui::ControlEvents::TouchUpInside);
    return button;
}

// Characters as the user sees them (code points), not bytes.
std::size_t characterCount(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

void BaseViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    if (auto* nav = navigationController()) nav->navigationBar().setBackgroundImage(imageWithColor(kBarColor));
    view()->setBackgroundColor(kBackgroundColor);
    auto swipe = std::make_shared<ui::ScreenEdgePanGestureRecognizer>();
    swipe->setEdges(ui::RectEdge::Left);
    std::weak_ptr<BaseViewController> self = std::static_pointer_cast<BaseViewController>(shared_from_this());
    swipe->addTarget([self](ui::GestureRecognizer&) {
        if (auto s = self.lock()) s->screen();
    });
    view()->addGestureRecognizer(swipe);
}

std::string BaseViewController::plainInterfaceFile(const char* name) {
    if (!ui::InterfaceFiles::has(name)) {
        ui::InterfaceFiles::registerFile(name, [](ui::Responder*) {
            return ui::InterfaceFiles::Objects{std::make_shared<ui::View>(ui::Screen::main().bounds())};
        });
    }
    return name;
}

const std::shared_ptr<kit::ProgressOverlay>& BaseViewController::progressHud() {
    if (!progressHud_) {
        progressHud_ = std::make_shared<kit::ProgressOverlay>(*view());
        view()->addSubview(progressHud_);
        progressHud_->setLabelText(kLoadingText);
        progressHud_->setAlpha(0.75);
    }
    return progressHud_;
}

void BaseViewController::setProgressHud(std::shared_ptr<kit::ProgressOverlay> hud) { progressHud_ = std::move(hud); }

void BaseViewController::dIYbackBarButtonItem() {
    navigationItem().setHidesBackButton(true);
    std::weak_ptr<BaseViewController> self = std::static_pointer_cast<BaseViewController>(shared_from_this());
    navigationItem().setLeftBarButtonItem(getBarButtonItemWithImage(ui::Image::named(kBackImageName), [self] {
        if (auto s = self.lock()) s->backClick();
    }));
}

void BaseViewController::backClick() {
    if (auto* nav = navigationController()) nav->popViewController(true);
}

void BaseViewController::pushHidingBottomBar(std::shared_ptr<ui::ViewController> screen) {
    auto* nav = navigationController();
    if (!nav || !screen) return;
    screen->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(std::move(screen), true);
}

void BaseViewController::screen() {
    auto* nav = navigationController();
    if (!nav || nav->viewControllers().empty() || nav->viewControllers().front().get() == this) return;
    nav->popViewController(true);
}

void BaseViewController::setNavigationBarWithTitle(const std::string& title) {
    setTitle(title);
    if (auto* nav = navigationController()) {
        ui::TextAttributes attributes;
        attributes.color = ui::Color::white();
        attributes.font = ui::Font::systemFont(ui::Screen::main().bounds().size.width * 17 / 320);
        nav->navigationBar().setTitleTextAttributes(attributes);
    }
}

double BaseViewController::navigationBarHeight() const {
    if (auto* nav = navigationController()) return nav->navigationBar().frame().size.height;
    return ui::NavigationBar::kHeight;
}

std::shared_ptr<ui::BarButtonItem> BaseViewController::getBarButtonItemWithImage(std::shared_ptr<ui::Image> image,
                                                                               Action action) {
    double h = navigationBarHeight();
    auto button = actionButton({0, 0, h - 22, h}, std::move(action));
    button->setImage(std::move(image), ui::ControlState::Normal);
    return std::make_shared<ui::BarButtonItem>(button);
}

std::shared_ptr<ui::BarButtonItem> BaseViewController::getBarbuttonItemWith(const std::string& title, Action action) {
    double h = navigationBarHeight();
    double width = characterCount(title) < 4 ? h : 80;
    auto button = actionButton({0, 0, width, h}, std::move(action));
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(ui::Color::lightGray(), ui::ControlState::Highlighted);
    return std::make_shared<ui::BarButtonItem>(button);
}

void BaseViewController::setRightButtonWithImageNamed(const std::string& name, Action action) {
    auto button = actionButton({0, 0, 20, 20}, std::move(action));
    button->setBackgroundImage(ui::Image::named(name), ui::ControlState::Normal);
    auto item = std::make_shared<ui::BarButtonItem>(button);
    item->setTintColor(ui::Color::white());
    navigationItem().setRightBarButtonItem(item);
}

void BaseViewController::setTwoRightButtonsWithImage1Named(const std::string& name1, const std::string& name2,
                                                           Action action1, Action action2) {
    auto first = actionButton({-10, 0, 20, 20}, std::move(action1));
    first->setBackgroundImage(ui::Image::named(name1), ui::ControlState::Normal);
    auto spacer = actionButton({0, 0, 10, 20}, {});
    auto second = actionButton({0, 0, 20, 20}, std::move(action2));
    second->setBackgroundImage(ui::Image::named(name2), ui::ControlState::Normal);
    auto rightmost = std::make_shared<ui::BarButtonItem>(first);
    rightmost->setTintColor(ui::Color::white());
    navigationItem().setRightBarButtonItems(
        {rightmost, std::make_shared<ui::BarButtonItem>(spacer), std::make_shared<ui::BarButtonItem>(second)});
}

void BaseViewController::setRightButtonWithString(const std::string& title, Action action) {
    setRightButtonWithString(title, std::move(action), kAccentColor);
}

void BaseViewController::setRightButtonWithString(const std::string& title, Action action, const ui::Color& tint) {
    auto item = std::make_shared<ui::BarButtonItem>(title, ui::BarButtonItemStyle::Plain,
                                                    [action](ui::BarButtonItem&) {
                                                        if (action) action();
                                                    });
    item->setTintColor(tint);
    navigationItem().setRightBarButtonItem(item);
}

BaseViewController::RefreshControls BaseViewController::setupRefreshFortableView(ui::ScrollView& table, Action pullDown,
                                                                               Action pullUp) {
    auto header = kit::RefreshHeader::attach(table, std::move(pullDown));
    header->beginRefreshing();
    return {header, kit::LoadMoreFooter::attach(table, std::move(pullUp))};
}

std::shared_ptr<ui::Image> BaseViewController::imageWithColor(const ui::Color& color) {
    return ui::Image::filled({1, 1}, color);
}

void BaseViewController::autoLayoutWith(const std::vector<std::shared_ptr<ui::View>>& views, double scale) {
    for (const auto& view : views) {
        if (!view) continue;
        ui::Rect f = view->frame();
        view->setFrame({f.origin.x * scale, f.origin.y * scale, f.size.width * scale, f.size.height * scale});
        if (typeid(*view) == typeid(ui::Label)) {
            auto& label = static_cast<ui::Label&>(*view);
            label.setFont(ui::Font::systemFont(label.font().pointSize() * scale));
        }
    }
}

std::weak_ptr<kit::ShareDelegate> BaseViewController::shareDelegate() {
    return std::static_pointer_cast<BaseViewController>(shared_from_this());
}

void BaseViewController::shareSheetDidClose(kit::ShareSheetClosing closing) {
    base::log::info("didClose is " + std::to_string(static_cast<int>(closing)));
}

void BaseViewController::shareDidFinish(const kit::ShareResult& result) {
    base::log::info("share response code " + std::to_string(result.responseCode) + " platform " +
                    kit::sharePlatformName(result.platform));
    if (result.success()) base::log::info("share to sns name is " + kit::sharePlatformName(result.platform));
}
