/*
 * Builds a full-width list row for one photo post and forwards taps on the avatar, picture and
 * share button to its delegate. registerOn gives a table a factory that goes through
 * fromInterfaceFile, which registers the builder once and loads a built cell.
 * getmessagefromtableview stores the post and fills the views; the tap handlers pass on that
 * stored post, and prepareForReuse clears it.
 */
#include "kivora/feed/TweetCell4.h"

#include <mutex>

#include "kivora/common/WidgetSupport.h"
#include "kivora/feed/PhotoCircleStyle.h"
#include "kivora/model/ModelAdvanceTweet.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/InterfaceFiles.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableView.h"

std::shared_ptr<TweetCell4> TweetCell4::fromInterfaceFile() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        if (ui::InterfaceFiles::has(kInterfaceFile)) return;
        ui::InterfaceFiles::registerFile(kInterfaceFile, [](ui::Responder*) {
            // The reuse identifier equals the name registerOn registers the factory under, so
            // cells can be found again under that name.
            auto cell = ui::make<TweetCell4>(ui::TableViewCellStyle::Default, kInterfaceFile);
            // Runs on a finished shared_ptr, because build takes a weak reference to the cell
            // through shared_from_this.
            cell->build();
            return ui::InterfaceFiles::Objects{cell};
        });
    });
    return ui::InterfaceFiles::loadFirst<TweetCell4>(kInterfaceFile);
}

void TweetCell4::registerOn(ui::TableView& table) {
    table.registerCellFactory(kInterfaceFile, [] { return fromInterfaceFile(); });
}

void TweetCell4::build() {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(photocircle::kCellColor);
    contentView().setBackgroundColor(photocircle::kCellColor);
    auto& content = contentView();
    iconimage = ui::make<ui::ImageView>(ui::Rect{});
    photocircle::styleAvatar(*iconimage);
    content.addSubview(iconimage);
    auto label = [&](double size, ui::Color color) {
        auto l = ui::make<ui::Label>(ui::Rect{});
        l->setFont(widget::helveticaNeue(size));
        l->setTextColor(color);
        content.addSubview(l);
        return l;
    };
    name = label(15, ui::Color::white());
    pictureimage = ui::make<ui::ImageView>(ui::Rect{});
    photocircle::stylePicture(*pictureimage);
    content.addSubview(pictureimage);
    miaoshuwenzi = label(14, ui::Color::rgb(200, 200, 200));
    zandegeshu = label(12, widget::colors::kCaption);
    pinglungeshu = label(12, widget::colors::kCaption);
    zanIcon = photocircle::addCountIcon(content, photocircle::kPraiseIcon);
    commentsIcon = photocircle::addCountIcon(content, photocircle::kCommentIcon);
    fengexian = ui::make<ui::View>(ui::Rect{});
    fengexian->setBackgroundColor(photocircle::kListColor);
    content.addSubview(fengexian);

    std::weak_ptr<TweetCell4> weak = std::static_pointer_cast<TweetCell4>(shared_from_this());
    // Creates an invisible-by-layout button with no frame yet, wires it to a member function and
    // adds it on top of what is already in the content view. The target is weak because the cell
    // owns its buttons.
    auto button = [&](void (TweetCell4::*action)()) {
        auto b = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{});
        b->addTarget(weak, action, ui::ControlEvents::TouchUpInside);
        content.addSubview(b);
        return b;
    };
    // The buttons come after the image views so that they cover them and get the touches.
    iconButton = button(&TweetCell4::iconclick);
    pictureButton = button(&TweetCell4::picturenclick);
    shareButton = button(&TweetCell4::sharyovexor);
    shareButton->setTitle(kShareTitle, ui::ControlState::Normal);
    shareButton->setTitleColor(widget::colors::kAccent, ui::ControlState::Normal);
}

void TweetCell4::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // Nothing can be placed before build has run; iconimage is the first view it creates.
    if (!iconimage) return;
    const double w = contentView().bounds().width(), h = contentView().bounds().height();
    iconimage->setFrame({10, 10, 36, 36});
    iconButton->setFrame({10, 10, 36, 36});
    name->setFrame({56, 18, w - 66, 20});
    // 56 points above are for the avatar row and 80 below for text, counts and divider. With a
    // content height of 420 the picture is 284 high and ends at 340, the text runs from 344 to
    // 364, the counts from 374 to 394 and the divider from 410 to 420.
    pictureimage->setFrame({0, 56, w, h - 56 - 80});
    // Reads the frame set just above, so the picture has to be placed first.
    pictureButton->setFrame(pictureimage->frame());
    miaoshuwenzi->setFrame({10, h - 76, w - 20, 20});
    photocircle::placeCount(*zanIcon, *zandegeshu, {10, h - 46, 80, 20});
    photocircle::placeCount(*commentsIcon, *pinglungeshu, {90, h - 46, 80, 20});
    shareButton->setFrame({w - 70, h - 50, 60, 28});
    fengexian->setFrame({0, h - 10, w, 10});
}

void TweetCell4::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    // Until the next post arrives, a tap on the recycled cell finds no model and is dropped.
    model.reset();
}

void TweetCell4::getmessagefromtableview(const std::shared_ptr<ModelAdvanceTweet>& tweet) {
    model = tweet;
    // A null post still replaces the old model, which turns the taps off, but leaves the shown
    // texts and images as they were.
    if (!tweet || !iconimage) return;
    photocircle::showPost(*tweet, {*name, *miaoshuwenzi, *zandegeshu, *pinglungeshu, *iconimage, *pictureimage});
}

void TweetCell4::iconclick() {
    if (auto d = deleget.lock(); d && model) d->iconnameclick(model);
}
void TweetCell4::picturenclick() {
    if (auto d = deleget.lock(); d && model) d->picturebigclick(model);
}
void TweetCell4::sharyovexor() {
    if (auto d = deleget.lock(); d && model) d->share(model);
}
