#include "kivora/team/TeamSectionHeadTableViewCell.h"

#include "kivora/common/Clipping.h"
#include "kivora/common/InterfaceFileLoad.h"
#include "kivora/common/WidgetSupport.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

namespace {

// Titles by type and page: teams, players.
struct Title {
    int type;
    const char* team;
    const char* player;
};
constexpr Title kTitles[] = {{0, "推荐球队", "推荐球员"}, {1, "附近球队", "附近球员"}};

constexpr ui::Color kTitleColor = ui::Color::rgb(199, 199, 199);

}  // namespace

TeamSectionHeadTableViewCell::TeamSectionHeadTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kInterfaceFile) {}
TeamSectionHeadTableViewCell::~TeamSectionHeadTableViewCell() = default;

std::shared_ptr<TeamSectionHeadTableViewCell> TeamSectionHeadTableViewCell::loadFromInterfaceFile() {
    return objectOfInterfaceFile<TeamSectionHeadTableViewCell>(kInterfaceFile, InterfaceFileEnd::First, [] {
        auto cell = ui::make<TeamSectionHeadTableViewCell>();
        cell->build();
        return cell;
    });
}

void TeamSectionHeadTableViewCell::build() {
    const double w = ui::Screen::main().bounds().size.width;
    setFrame({0, 0, w, kHeight});
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(widget::colors::kBackground);
    contentView().setBackgroundColor(ui::Color::clear());
    const std::weak_ptr<TeamSectionHeadTableViewCell> weak =
        std::static_pointer_cast<TeamSectionHeadTableViewCell>(shared_from_this());

    backView_ = ui::make<ui::View>();
    backView_->setBackgroundColor(widget::colors::kRow);
    contentView().addSubview(backView_);
    nameLabel_ = ui::make<ui::Label>();
    nameLabel_->setFont(widget::helveticaNeue(14));
    nameLabel_->setTextColor(kTitleColor);
    backView_->addSubview(nameLabel_);
    moreLabel_ = ui::make<ui::Label>();
    moreLabel_->setFont(widget::helveticaNeue(13));
    moreLabel_->setTextColor(widget::colors::kAccent);
    moreLabel_->setTextAlignment(ui::TextAlignment::Right);
    moreLabel_->setText(kMoreText);
    auto more = ui::make<ui::TapGestureRecognizer>();
    more->addTarget(weak, &TeamSectionHeadTableViewCell::jumpClick);
    moreLabel_->addGestureRecognizer(more);
    backView_->addSubview(moreLabel_);
    middleLabel_ = ui::make<ui::Label>();
    middleLabel_->setFont(widget::helveticaNeue(13));
    middleLabel_->setTextColor(kTitleColor);
    middleLabel_->setTextAlignment(ui::TextAlignment::Center);
    middleLabel_->setText(kMiddleText);
    middleLabel_->setHidden(true);
    auto middle = ui::make<ui::TapGestureRecognizer>();
    middle->addTarget(weak, &TeamSectionHeadTableViewCell::middleClick);
    middleLabel_->addGestureRecognizer(middle);
    backView_->addSubview(middleLabel_);
    linView_ = ui::make<ui::View>();
    linView_->setBackgroundColor(widget::colors::kSecondary);
    backView_->addSubview(linView_);
}

void TeamSectionHeadTableViewCell::setSectionType(int type) {
    if (!backView_) return;
    for (const auto& title : kTitles)
        if (title.type == type) {
            nameLabel_->setText(isTEAM_ ? title.team : title.player);
            nameLabel_->setHidden(false);
            middleLabel_->setHidden(true);
            middleLabel_->setUserInteractionEnabled(false);
            moreLabel_->setHidden(type != 0);
            moreLabel_->setUserInteractionEnabled(type == 0);
            return;
        }
    middleLabel_->setHidden(false);
    middleLabel_->setUserInteractionEnabled(true);
    nameLabel_->setHidden(true);
    moreLabel_->setHidden(true);
    moreLabel_->setUserInteractionEnabled(false);
    linView_->setHidden(true);
    margins_ = {kTightSide, margins_.top - kTopLowered, kTightSide};
    kr__makeRoundedWithRadius(*backView_, kTightRadius);
    setNeedsLayout();
}

void TeamSectionHeadTableViewCell::showAsStrip() {
    if (!backView_) return;
    for (ui::Label* label : {nameLabel_.get(), moreLabel_.get(), middleLabel_.get()}) {
        label->setHidden(true);
        label->setUserInteractionEnabled(false);
    }
    linView_->setHidden(true);
}

void TeamSectionHeadTableViewCell::setNoticeStr(const std::string& text) {
    if (middleLabel_) middleLabel_->setText(text);
}

void TeamSectionHeadTableViewCell::jumpClick() {
    if (auto d = delegate_.lock()) d->moreClick();
}

void TeamSectionHeadTableViewCell::middleClick() {
    if (auto d = delegate_.lock()) d->nearByClick();
}

void TeamSectionHeadTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (!backView_) return;
    const ui::Rect area = contentView().bounds();
    const double width = std::max(0.0, area.width() - margins_.left - margins_.right);
    const double height = std::max(0.0, area.height() - margins_.top);
    backView_->setFrame({margins_.left, margins_.top, width, height});
    nameLabel_->setFrame({15, 0, 150, height});
    moreLabel_->setFrame({width - 75, 0, 60, height});
    middleLabel_->setFrame({0, 0, width, height});
    linView_->setFrame({0, height - 0.5, width, 0.5});
}
