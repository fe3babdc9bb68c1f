/*
 * Builds a grid cell for one photo post, lays it out by hand and passes taps to its delegate.
 * fromInterfaceFile registers a builder that makes the cell and runs build, then loads a cell
 * through it. GiveMessage stores the post and fills the views, and the two tap handlers hand that
 * same post to the delegate. prepareForReuse drops the post, so a recycled cell reports nothing
 * until it gets a new one.
 */
#include "kivora/feed/TweetCell3.h"

#include <mutex>

#include "kivora/common/WidgetSupport.h"
#include "kivora/feed/PhotoCircleStyle.h"
#include "kivora/model/ModelAdvanceTweet.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/InterfaceFiles.h"
#include "ui/Label.h"
#include "ui/Make.h"

std::shared_ptr<TweetCell3> TweetCell3::fromInterfaceFile() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        if (ui::InterfaceFiles::has(kInterfaceFile)) return;
        ui::InterfaceFiles::registerFile(kInterfaceFile, [](ui::Responder*) {
            auto cell = ui::make<TweetCell3>();
            // build calls shared_from_this, so it has to run after ui::make has put the cell in a
            // shared_ptr and cannot move into a constructor.
            cell->build();
            return ui::InterfaceFiles::Objects{cell};
        });
    });
    return ui::InterfaceFiles::loadFirst<TweetCell3>(kInterfaceFile);
}

void TweetCell3::build() {
    setBackgroundColor(photocircle::kCellColor);
    auto& content = contentView();
    picture = ui::make<ui::ImageView>(ui::Rect{});
    photocircle::stylePicture(*picture);
    content.addSubview(picture);
    // Added after the picture so that it lies on top of it and receives the tap; the avatar and
    // its button follow the same order.
    pictureclic = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{});
    content.addSubview(pictureclic);
    iconview = ui::make<ui::ImageView>(ui::Rect{});
    photocircle::styleAvatar(*iconview);
    content.addSubview(iconview);
    iconclicButton = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{});
    content.addSubview(iconclicButton);
    auto label = [&](double size, ui::Color color) {
        auto l = ui::make<ui::Label>(ui::Rect{});
        l->setFont(widget::helveticaNeue(size));
        l->setTextColor(color);
        content.addSubview(l);
        return l;
    };
    name = label(13, ui::Color::white());
    textwen = label(12, ui::Color::rgb(200, 200, 200));
    zan = label(11, widget::colors::kCaption);
    comments = label(11, widget::colors::kCaption);
    zanIcon = photocircle::addCountIcon(content, photocircle::kPraiseIcon);
    commentsIcon = photocircle::addCountIcon(content, photocircle::kCommentIcon);

    std::weak_ptr<TweetCell3> weak = std::static_pointer_cast<TweetCell3>(shared_from_this());
    pictureclic->addTarget(weak, &TweetCell3::btnClick, ui::ControlEvents::TouchUpInside);
    iconclicButton->addTarget(weak, &TweetCell3::iconclic, ui::ControlEvents::TouchUpInside);
}

void TweetCell3::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    // A layout pass can come before build has created the views; picture, the first one made,
    // stands for them all.
    if (!picture) return;
    const double w = bounds().width(), h = bounds().height();
    // The lower 66 points hold the texts. In a cell 226 high the picture takes 160, the avatar
    // runs from 166 to 196 and the counts from 204 to 220.
    const double pictureHeight = h - 66;
    picture->setFrame({0, 0, w, pictureHeight});
    pictureclic->setFrame({0, 0, w, pictureHeight});
    iconview->setFrame({6, pictureHeight + 6, 30, 30});
    iconclicButton->setFrame({6, pictureHeight + 6, 30, 30});
    name->setFrame({42, pictureHeight + 6, w - 48, 16});
    textwen->setFrame({42, pictureHeight + 22, w - 48, 16});
    photocircle::placeCount(*zanIcon, *zan, {6, h - 22, w / 2 - 6, 16});
    photocircle::placeCount(*commentsIcon, *comments, {w / 2, h - 22, w / 2 - 6, 16});
}

void TweetCell3::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    model.reset();
}

void TweetCell3::GiveMessage(const std::shared_ptr<ModelAdvanceTweet>& tweet) {
    model = tweet;
    // The post is stored before this check, so a null one clears model and silences the taps,
    // while the views keep what they showed.
    if (!tweet || !picture) return;
    photocircle::showPost(*tweet, {*name, *textwen, *zan, *comments, *iconview, *picture});
}

void TweetCell3::btnClick() {
    if (auto d = delegate.lock(); d && model) d->phontoClick(model);
}

void TweetCell3::iconclic() {
    if (auto d = delegate.lock(); d && model) d->iconClick(model);
}
