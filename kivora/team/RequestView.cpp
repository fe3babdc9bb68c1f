/*
 * Builds a bar with an accept and a decline button at design size and passes their taps to a
 * weakly held delegate. load() creates the view, scales the buttons to the screen width and then
 * connects the taps. A view from the constructor alone is neither scaled nor connected.
 */
#include "kivora/team/RequestView.h"

#include "kivora/common/WidgetSupport.h"
#include "ui/Button.h"
#include "ui/InterfaceFiles.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"

namespace {
// Accept ends at 9 + 145 = 154, leaving 12 points before decline at 166.
constexpr ui::Rect kAcceptFrame{9, 8, 145, 39};
constexpr ui::Rect kDeclineFrame{166, 8, 145, 39};
}  // namespace

RequestView::RequestView() : BaseViewFromXib(ui::Rect{0, 0, kDesignWidth, kHeight}) {
    setBackgroundColor(widget::colors::kBar);
    auto make = [&](const char* title, const ui::Rect& frame, ui::Color background, ui::Color text) {
        auto b = ui::make<ui::Button>(ui::ButtonType::Custom, frame);
        b->setTitle(std::string(title), ui::ControlState::Normal);
        b->setTitleColor(text, ui::ControlState::Normal);
        b->setBackgroundColor(background);
        b->layer().setCornerRadius(3);
        if (auto* l = b->titleLabel()) l->setFont(widget::helveticaNeue(15));
        addSubview(b);
        autoLayout_.push_back(b);
        return b;
    };
    accept_ = make(kAcceptTitle, kAcceptFrame, widget::colors::kAccent, widget::colors::kBar);
    decline_ = make(kDeclineTitle, kDeclineFrame, widget::colors::kRow, ui::Color::white());
}

std::shared_ptr<RequestView> RequestView::load() {
    // Registering only when the name is free keeps an existing registration in place.
    if (!ui::InterfaceFiles::has(kInterfaceFile))
        ui::InterfaceFiles::registerFile(kInterfaceFile, [](ui::Responder*) {
            return ui::InterfaceFiles::Objects{ui::make<RequestView>()};
        });
    auto view = viewFromXibName<RequestView>(kInterfaceFile);
    if (!view) view = ui::make<RequestView>();
    autoLayoutWith(view->autoLayout_, widget::screenWidth() / kDesignWidth);
    view->wire();
    return view;
}

void RequestView::wire() {
    // shared_from_this() needs a shared owner, which does not exist inside the constructor, so
    // this runs from load(). The weak target avoids handing the view's own buttons a strong
    // reference back to it.
    std::weak_ptr<RequestView> weak = std::static_pointer_cast<RequestView>(shared_from_this());
    accept_->addTarget(weak, &RequestView::rightClick, ui::ControlEvents::TouchUpInside);
    decline_->addTarget(weak, &RequestView::wrongClick, ui::ControlEvents::TouchUpInside);
}

void RequestView::rightClick() {
    if (auto d = delegate_.lock()) d->mrightClick();
}

void RequestView::wrongClick() {
    if (auto d = delegate_.lock()) d->mwrongClick();
}
