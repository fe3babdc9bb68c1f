#include "kivora/feed/NewsCell.h"

#include <algorithm>

#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/feed/NewsFrame.h"
#include "kivora/model/NewsModel.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

namespace {

const ui::Color kBackground = ui::Color::rgb(31, 30, 32);
const ui::Color kCard = ui::Color::rgb(51, 50, 52);
const ui::Color kSecondary = ui::Color::rgb(90, 90, 90);
const ui::Color kText = ui::Color::rgb(204, 204, 204);

std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, const ui::Color& color) {
    auto l = ui::make<ui::Label>(frame);
    l->setFont(widget::helveticaNeue(size));
    l->setTextColor(color);
    return l;
}

std::shared_ptr<ui::Button> teamButton(const ui::Rect& frame, const std::string& name, ui::TextAlignment align) {
    auto b = ui::make<ui::Button>(ui::ButtonType::Custom, frame);
    b->setTitle(name, ui::ControlState::Normal);
    b->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    b->titleLabel()->setFont(widget::helveticaNeue(13));
    b->titleLabel()->setTextAlignment(align);
    return b;
}

}  // namespace

std::shared_ptr<NewsCell> NewsCell::initListTableCellWithStyle(ui::TableViewCellStyle style,
                                                               const std::string& reuseIdentifier,
                                                               std::shared_ptr<NewsFrame> userModel,
                                                               std::int32_t memberType) {
    auto cell = ui::make<NewsCell>(style, reuseIdentifier, std::move(userModel), memberType);
    cell->build();
    return cell;
}

NewsCell::NewsCell(ui::TableViewCellStyle style, std::string reuseIdentifier, std::shared_ptr<NewsFrame> frame,
                   std::int32_t memberType)
    : BaseTableViewCell(style, std::move(reuseIdentifier)), frame_(std::move(frame)), memberType_(memberType) {}

const ui::Color& NewsCell::praisedColor() {
    static const ui::Color c = ui::Color::rgb(253, 188, 7);
    return c;
}

const ui::Color& NewsCell::unpraisedColor() {
    static const ui::Color c = ui::Color::rgb(153, 153, 153);
    return c;
}

int NewsCell::thumbnailTagBase(int imageCount) { return 100 * std::max(1, NewsFrame::photoRows(imageCount)); }

void NewsCell::build() {
    const double width = ui::Screen::main().bounds().width();
    const double s = width / 375;
    const double height = frame_ ? frame_->cellHeight : 0;
    setFrame({0, 0, width, height});
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(kBackground);
    contentView().setBackgroundColor(kBackground);
    auto card = ui::make<ui::View>(ui::Rect{5, 0, width - 10, std::max(0.0, height - 10 * s)});
    card->setBackgroundColor(kCard);
    card->layer().setCornerRadius(2.5);
    contentView().addSubview(card);

    // A row without a post stays an empty card: nothing to show, nothing to tap.
    const auto post = frame_ ? frame_->newmodel : nullptr;
    if (!post) return;
    std::weak_ptr<NewsCell> self = std::static_pointer_cast<NewsCell>(shared_from_this());

    icon_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{12 * s, 10 * s, 40 * s, 40 * s});
    icon_->layer().setCornerRadius(20 * s);
    icon_->setClipsToBounds(true);
    setImageWithURLString(*icon_, post->userImage, ui::ControlState::Normal, ui::Image::named("bg－icon－nil"));
    icon_->addTarget(self, &NewsCell::iconTapped, ui::ControlEvents::TouchUpInside);
    contentView().addSubview(icon_);

    name_ = label({60 * s, 12 * s, width - 84 * s, 18 * s}, 14, ui::Color::white());
    name_->setText(post->userName);
    name_->setUserInteractionEnabled(true);
    auto nameTap = ui::make<ui::TapGestureRecognizer>();
    nameTap->addTarget(self, &NewsCell::iconTapped);
    name_->addGestureRecognizer(nameTap);
    contentView().addSubview(name_);

    time_ = label({60 * s, 32 * s, width - 84 * s, 16 * s}, 11, kSecondary);
    time_->setText(post->createTime);
    contentView().addSubview(time_);

    const double textHeight = NewsFrame::contentHeight(post->content, width);
    content_ = ui::make<ui::Label>(
        ui::Rect{NewsFrame::kTextInset * s, NewsFrame::kHeader * s, width - 2 * NewsFrame::kTextInset * s,
                 std::max(0.0, textHeight - NewsFrame::kTextPadding * s)});
    // The height record was measured in this font; the label must set the text the same way.
    content_->setFont(ui::Font::systemFont(NewsFrame::kFontSize));
    content_->setTextColor(kText);
    content_->setNumberOfLines(0);
    content_->setText(post->content);
    contentView().addSubview(content_);

    double y = (NewsFrame::kHeader * s) + textHeight;
    if (post->matchId > 0) {
        buildMatchStrip(y, s, width);
        y += NewsFrame::kMatchStrip * s;
    }
    y = buildThumbnails(y, s, width);

    praise_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{width - 104 * s, y + 15 * s, 80 * s, 40 * s});
    praise_->titleLabel()->setFont(widget::helveticaNeue(13));
    praise_->titleLabel()->setTextAlignment(ui::TextAlignment::Right);
    praise_->addTarget(self, &NewsCell::praiseTapped, ui::ControlEvents::TouchUpInside);
    contentView().addSubview(praise_);
    updatePraise();
}

void NewsCell::buildMatchStrip(double y, double s, double width) {
    const auto& post = *frame_->newmodel;
    const double side = (width - 2 * NewsFrame::kTextInset * s) / 2 - 30 * s;
    teamA_ = teamButton({NewsFrame::kTextInset * s, y, side, 30 * s}, post.teamAName, ui::TextAlignment::Right);
    teamB_ = teamButton({width / 2 + 30 * s, y, side, 30 * s}, post.teamBName, ui::TextAlignment::Left);
    std::weak_ptr<NewsCell> self = std::static_pointer_cast<NewsCell>(shared_from_this());
    teamA_->addTarget(self, &NewsCell::teamATapped, ui::ControlEvents::TouchUpInside);
    teamB_->addTarget(self, &NewsCell::teamBTapped, ui::ControlEvents::TouchUpInside);
    auto score = label({width / 2 - 30 * s, y, 60 * s, 30 * s}, 13, NewsCell::praisedColor());
    score->setTextAlignment(ui::TextAlignment::Center);
    score->setText(post.isScoreEntered ? std::to_string(post.teamAScore) + " : " + std::to_string(post.teamBScore)
                                       : std::string("VS"));
    contentView().addSubview(teamA_);
    contentView().addSubview(score);
    contentView().addSubview(teamB_);
}

double NewsCell::buildThumbnails(double y, double s, double width) {
    const auto paths = NewsFrame::photoPaths(*frame_->newmodel);
    const int count = std::min<int>(kMaxThumbnails, static_cast<int>(paths.size()));
    if (count == 0) return y;
    const double side = NewsFrame::thumbnailSide(width);
    const int base = thumbnailTagBase(count);
    std::weak_ptr<NewsCell> self = std::static_pointer_cast<NewsCell>(shared_from_this());
    for (int i = 0; i < count; ++i) {
        const double x = NewsFrame::kTextInset * s + (i % 3) * (side + NewsFrame::kThumbnailGap * s);
        const double top = y + (i / 3) * (side + NewsFrame::kThumbnailRowGap * s);
        auto thumb = ui::make<ui::ImageView>(ui::Rect{x, top, side, side});
        thumb->setTag(base + i);
        thumb->setContentMode(ui::ContentMode::ScaleAspectFill);
        thumb->setClipsToBounds(true);
        thumb->setUserInteractionEnabled(true);
        setImageWithURLString(*thumb, paths[i], "placeholder-square", {});
        ui::View* raw = thumb.get();
        auto tap = ui::make<ui::TapGestureRecognizer>();
        tap->addTarget([self, raw](ui::GestureRecognizer&) {
            if (auto cell = self.lock()) cell->thumbnailTapped(raw);
        });
        thumb->addGestureRecognizer(tap);
        contentView().addSubview(thumb);
        thumbs_.push_back(thumb);
    }
    const int rows = NewsFrame::photoRows(count);
    return y + rows * (side + NewsFrame::kThumbnailRowGap * s) + NewsFrame::kPhotoPadding * s;
}

void NewsCell::updatePraise() {
    if (!praise_ || !frame_ || !frame_->newmodel) return;
    const auto& post = *frame_->newmodel;
    praise_->setTitle("赞 " + std::to_string(post.praiseCount), ui::ControlState::Normal);
    praise_->setTitleColor(post.praised ? praisedColor() : unpraisedColor(), ui::ControlState::Normal);
}

void NewsCell::iconTapped() {
    if (auto d = delegate_.lock(); d && frame_ && frame_->newmodel) d->iconClicked(frame_->newmodel);
}

void NewsCell::teamATapped() {
    if (!frame_ || !frame_->newmodel || frame_->newmodel->teamAId <= 0) return;
    if (auto d = delegate_.lock()) d->teamAClicked(frame_->newmodel);
}

void NewsCell::teamBTapped() {
    if (!frame_ || !frame_->newmodel || frame_->newmodel->teamBId <= 0) return;
    if (auto d = delegate_.lock()) d->teamBClicked(frame_->newmodel);
}

void NewsCell::praiseTapped() {
    if (!frame_ || !frame_->newmodel) return;
    auto post = frame_->newmodel;
    const std::int32_t wasPraised = post->praised ? 1 : 0;
    // The row answers the tap at once, whatever the server later says.
    post->praised = wasPraised ? 0 : 1;
    post->praiseCount = std::max(0, post->praiseCount + (wasPraised ? -1 : 1));
    updatePraise();
    if (auto d = delegate_.lock()) d->praiseClicked(post, wasPraised);
}

void NewsCell::thumbnailTapped(ui::View* thumb) {
    if (auto d = delegate_.lock(); d && frame_) d->pictureShow(frame_, thumb, thumbs_);
}
