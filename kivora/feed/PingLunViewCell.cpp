#include "kivora/feed/PingLunViewCell.h"

#include <mutex>

#include "base/DateFormatter.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/feed/PhotoCircleStyle.h"
#include "kivora/feed/TweetCell3.h"
#include "kivora/model/ModelTweetComment.h"
#include "kivora/model/ModelUser.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/InterfaceFiles.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableView.h"

std::shared_ptr<PingLunViewCell> PingLunViewCell::fromInterfaceFile() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        if (ui::InterfaceFiles::has(kInterfaceFile)) return;
        ui::InterfaceFiles::registerFile(kInterfaceFile, [](ui::Responder*) {
            auto cell = ui::make<PingLunViewCell>(ui::TableViewCellStyle::Default, kInterfaceFile);
            cell->build();
            return ui::InterfaceFiles::Objects{cell};
        });
    });
    return ui::InterfaceFiles::loadFirst<PingLunViewCell>(kInterfaceFile);
}

void PingLunViewCell::registerOn(ui::TableView& table) {
    table.registerCellFactory(kInterfaceFile, [] { return fromInterfaceFile(); });
}

void PingLunViewCell::build() {
    const double w = widget::screenWidth();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::white().withAlpha(0.095));
    contentView().setBackgroundColor(ui::Color::clear());
    iconimage = ui::make<ui::ImageView>(ui::Rect{10, 8, 34, 34});
    photocircle::styleAvatar(*iconimage);
    contentView().addSubview(iconimage);
    iconButton = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{10, 8, 34, 34});
    iconButton->addTarget(std::weak_ptr<PingLunViewCell>(std::static_pointer_cast<PingLunViewCell>(shared_from_this())),
                          &PingLunViewCell::iconclic, ui::ControlEvents::TouchUpInside);
    contentView().addSubview(iconButton);
    auto label = [&](ui::Rect frame, double size, ui::Color color) {
        auto l = ui::make<ui::Label>(frame);
        l->setFont(widget::helveticaNeue(size));
        l->setTextColor(color);
        contentView().addSubview(l);
        return l;
    };
    namestring = label({52, 6, w - 180, 18}, 13, ui::Color::white());
    time = label({w - 125, 6, 115, 18}, 11, ui::Color::rgb(150, 150, 150));
    saystring = label({52, 26, w - 62, 18}, 13, ui::Color::white());
}

void PingLunViewCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    model.reset();
}

void PingLunViewCell::cellGetMessage(const std::shared_ptr<ModelTweetComment>& comment) {
    model = comment;
    if (!comment || !namestring) return;
    const ModelUser* writer = comment->usersTweetCommentUserInstance.get();
    namestring->setText(writer ? writer->userName : "");
    saystring->setText(comment->tweetCommentContent);
    static const base::DateFormatter format(kTimeFormat);
    time->setText(comment->tweetCommentCreateTime ? format.format(*comment->tweetCommentCreateTime) : "");
    setImageWithURLString(*iconimage, writer ? std::optional(writer->userImage) : std::nullopt,
                          ui::Image::named(TweetCell3::kAvatarPlaceholder));
}

void PingLunViewCell::iconclic() {
    if (auto d = deleget.lock(); d && model) d->getmessage(model);
}
