#include "kivora/feed/NewsCell.h"

#include <algorithm>
#include <cstdio>

#include "base/WallClock.h"
#include "kivora/common/KRString.h"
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
#include "ui/TextLayout.h"
#include "ui/TextStyle.h"

namespace {

const ui::Color kRowColor = ui::Color::rgb(31, 30, 32);
const ui::Color kCardColor = ui::Color::rgb(51, 50, 52);
const ui::Color kCaption = ui::Color::rgb(153, 153, 153);
const ui::Color kTeamColor = ui::Color::rgb(108, 204, 230);
const ui::Color kScoreColor = ui::Color::rgb(253, 188, 7);
const ui::Color kButtonBorder = ui::Color::rgb(143, 143, 143);

std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, const ui::Color& color,
                                 ui::TextAlignment align = ui::TextAlignment::Left) {
    auto l = ui::make<ui::Label>(frame);
    l->setFont(widget::helveticaNeue(size));
    l->setTextColor(color);
    l->setTextAlignment(align);
    l->setBackgroundColor(ui::Color::clear());
    return l;
}

std::string decimal(std::int64_t n) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(n));
    return text;
}

ui::Size measured(const std::string& text, double fontSize, ui::Size box) {
    ui::TextStyle style;
    style.font = ui::Font::systemFont(fontSize);
    return ui::TextLayout::measure(text, style, box);
}

// The comment and praise buttons: an image on the left, the count in a label on the right.
std::shared_ptr<ui::Button> countButton(const ui::Rect& frame, double s, double radius,
                                        std::shared_ptr<ui::Label>& countLabel) {
    auto b = ui::make<ui::Button>(ui::ButtonType::Custom, frame);
    b->setImageEdgeInsets({3 * s, 5 * s, 3 * s, 25 * s});
    b->layer().setCornerRadius(radius);
    b->layer().setBorderWidth(0.4);
    b->layer().setBorderColor(kButtonBorder);
    b->setClipsToBounds(true);
    countLabel = label({17 * s, 0, 25 * s, 20 * s}, 12, kCaption, ui::TextAlignment::Center);
    countLabel->setAdjustsFontSizeToFitWidth(true);
    b->addSubview(countLabel);
    return b;
}

}  // namespace

std::shared_ptr<NewsCell> NewsCell::initListTableCellWithStyle(ui::TableViewCellStyle style,
                                                               const std::string& reuseIdentifier,
                                                               std::shared_ptr<NewsFrame> userModel,
                                                               std::int32_t memberType) {
    auto cell = ui::make<NewsCell>(style, reuseIdentifier, std::move(userModel), memberType);
    cell->setupTopView();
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

const ui::Color& NewsCell::dissolvedColor() {
    static const ui::Color c = ui::Color::rgb(90, 90, 90);
    return c;
}

int NewsCell::thumbnailTagBase(int imageCount) { return 100 * std::max(1, NewsFrame::photoRows(imageCount)); }

int NewsCell::photoIndexForTag(int tag) {
    if (tag >= 100 && tag <= 199) return tag - 100;
    if (tag >= 200 && tag <= 299) return tag - 200;
    return tag - 300;
}

int NewsCell::gridRow(int k) { return k / 3; }
int NewsCell::gridColumn(int k) { return k % 3; }

std::string NewsCell::ageText(const std::string& createTime, base::Date now) {
    std::string text = getTweetDateFromString(createTime, now);
    return text == kZeroMinutes ? std::string(kJustNow) : text;
}

void NewsCell::onTap(ui::View& view, void (NewsCell::*action)()) {
    std::weak_ptr<NewsCell> self = std::static_pointer_cast<NewsCell>(shared_from_this());
    view.setUserInteractionEnabled(true);
    view.addGestureRecognizer(ui::make<ui::TapGestureRecognizer>([self, action](ui::GestureRecognizer&) {
        if (auto cell = self.lock()) ((*cell).*action)();
    }));
}

void NewsCell::setupTopView() {
    const double width = ui::Screen::main().bounds().width();
    const double s = width / 375;
    const double height = frame_ ? frame_->cellHeight : 0;
    setFrame({0, 0, width, height});
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(kRowColor);
    contentView().setBackgroundColor(kRowColor);
    setSelectedBackgroundView(ui::make<ui::View>());

    const double cardWidth = width - 12 * s;
    const double cardHeight = std::max(0.0, height - 15 * s);
    bgView_ = ui::make<ui::View>(ui::Rect{6 * s, 15 * s, cardWidth, cardHeight});
    bgView_->setBackgroundColor(kCardColor);
    bgView_->layer().setCornerRadius(4);
    bgView_->setClipsToBounds(true);
    contentView().addSubview(bgView_);

    // A row without a post stays an empty card: nothing to show, nothing to tap.
    const auto post = frame_ ? frame_->newmodel : nullptr;
    if (!post) return;
    buildHeader(s, cardWidth);
    if (post->matchId > 0) buildMatchStrip(s, cardWidth);
    const double textBottom = buildContent(s, cardWidth);
    if (frame_->imageCount > 0) buildThumbnails(textBottom + 10 * s, s, cardWidth);
    buildFooter(s, cardWidth, cardHeight);
}

void NewsCell::buildHeader(double s, double cardWidth) {
    const auto& post = *frame_->newmodel;
    upView_ = ui::make<ui::View>(ui::Rect{0, 0, cardWidth, 60 * s});
    upView_->setBackgroundColor(kCardColor);
    bgView_->addSubview(upView_);

    iconButton_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{15 * s, 15 * s, 30 * s, 30 * s});
    iconButton_->layer().setCornerRadius(15 * s);
    iconButton_->setClipsToBounds(true);
    iconButton_->layer().setBorderWidth(1);
    iconButton_->layer().setBorderColor(kCaption);
    auto picture = ui::make<ui::ImageView>(iconButton_->bounds());
    setImageWithURLString(*picture, post.userImage, ui::Image::named(kAuthorPlaceholder));
    iconButton_->addSubview(picture);
    iconButton_->addTarget(std::weak_ptr<NewsCell>(std::static_pointer_cast<NewsCell>(shared_from_this())),
                           &NewsCell::iconTapped, ui::ControlEvents::TouchUpInside);
    upView_->addSubview(iconButton_);

    const ui::Size name = measured(post.userName, 15, {200 * s, 25 * s});
    nameLabel_ = label({55 * s, 10 * s, name.width + 4 * s, name.height}, 15, ui::Color::white());
    nameLabel_->setText(post.userName);
    onTap(*nameLabel_, &NewsCell::iconTapped);
    upView_->addSubview(nameLabel_);

    locationLabel_ = label({260 * s, 15 * s, cardWidth - 280 * s, 20 * s}, 11, kCaption, ui::TextAlignment::Right);
    locationLabel_->setText(post.userAreaName);
    upView_->addSubview(locationLabel_);

    teamLabel_ = label({55 * s, 35 * s, 200 * s, 18 * s}, 11, kTeamColor);
    teamLabel_->setText(post.userMainTeamName);
    upView_->addSubview(teamLabel_);
}

void NewsCell::buildMatchStrip(double s, double cardWidth) {
    const auto& post = *frame_->newmodel;
    const double stripWidth = cardWidth - 30 * s;
    matchView_ = ui::make<ui::View>(ui::Rect{15 * s, 60 * s, stripWidth, 30 * s});
    matchView_->setBackgroundColor(kRowColor);
    matchView_->layer().setCornerRadius(4);
    matchView_->setClipsToBounds(true);
    bgView_->addSubview(matchView_);

    AteamView_ = ui::make<ui::ImageView>(ui::Rect{9 * s, 5 * s, 20 * s, 20 * s});
    BteamView_ = ui::make<ui::ImageView>(ui::Rect{stripWidth - 29 * s, 5 * s, 20 * s, 20 * s});
    AteamNameLabel_ = label({38 * s, 5 * s, 100 * s, 20 * s}, 12,
                            post.isTeamAState == 1 ? dissolvedColor() : ui::Color::white());
    BteamNameLabel_ = label({189 * s, 5 * s, 100 * s, 20 * s}, 12,
                            post.isTeamBState == 1 ? dissolvedColor() : ui::Color::white(), ui::TextAlignment::Right);
    struct Side {
        ui::ImageView& badge;
        ui::Label& name;
        const std::string& image;
        const std::string& title;
        void (NewsCell::*tapped)();
    } sides[] = {{*AteamView_, *AteamNameLabel_, post.teamAImage, post.teamAName, &NewsCell::teamATapped},
                 {*BteamView_, *BteamNameLabel_, post.teamBImage, post.teamBName, &NewsCell::teamBTapped}};
    for (auto& side : sides) {
        side.badge.setBackgroundColor(ui::Color::clear());
        setImageWithURLString(side.badge, side.image, ui::Image::named(kBadgePlaceholder));
        side.name.setText(side.title.empty() ? std::string(kUnknownTeam) : side.title);
        onTap(side.badge, side.tapped);
        onTap(side.name, side.tapped);
    }

    scoreLabel_ = label({138 * s, 5 * s, 51 * s, 20 * s}, 12, kScoreColor, ui::TextAlignment::Center);
    scoreLabel_->setText(post.isScoreEntered == 1 ? decimal(post.teamAScore) + " - " + decimal(post.teamBScore)
                                                  : std::string(kVersus));
    for (const auto& v : {std::static_pointer_cast<ui::View>(AteamView_), std::static_pointer_cast<ui::View>(BteamView_),
                          std::static_pointer_cast<ui::View>(AteamNameLabel_),
                          std::static_pointer_cast<ui::View>(BteamNameLabel_),
                          std::static_pointer_cast<ui::View>(scoreLabel_)})
        matchView_->addSubview(v);
}

double NewsCell::buildContent(double s, double cardWidth) {
    const auto& post = *frame_->newmodel;
    const bool match = post.matchId > 0;
    // The row's box is wider than the one the height was measured in, so the text never needs
    // more room than the card has.
    ui::Rect frame{15 * s, (match ? 95 : 65) * s, 0, 0};
    if (post.content.empty()) {
        frame = {15 * s, (match ? 94 : 64) * s, 0, 1};
    } else {
        const ui::Size size = measured(post.content, NewsFrame::kFontSize, {cardWidth - 30 * s, NewsFrame::kTextBoxHeight});
        frame.size = size;
    }
    contentLabel_ = label(frame, 13, ui::Color::white());
    contentLabel_->setNumberOfLines(0);
    contentLabel_->setText(post.content);
    bgView_->addSubview(contentLabel_);
    return frame.maxY();
}

void NewsCell::buildThumbnails(double y, double s, double cardWidth) {
    const auto paths = NewsFrame::photoPaths(*frame_->newmodel);
    const int rows = NewsFrame::photoRows(frame_->imageCount);
    // The card's height counts `rows`: a photo past them would be cut off at the card's edge.
    const int count = std::min({frame_->imageCount, static_cast<int>(paths.size()), 3 * rows});
    const double side = NewsFrame::thumbnailSide(ui::Screen::main().bounds().width());
    const double step = side + 6 * s;
    ImageBgView_ = ui::make<ui::View>(ui::Rect{15 * s, y, cardWidth - 30 * s, rows * step});
    ImageBgView_->setBackgroundColor(ui::Color::clear());
    bgView_->addSubview(ImageBgView_);
    std::weak_ptr<NewsCell> self = std::static_pointer_cast<NewsCell>(shared_from_this());
    for (int k = 0; k < count; ++k) {
        auto thumb = ui::make<ui::ImageView>(ui::Rect{gridColumn(k) * step, gridRow(k) * step, side, side});
        thumb->setTag(100 * rows + k);
        thumb->setContentMode(ui::ContentMode::ScaleAspectFill);
        thumb->layer().setCornerRadius(4);
        thumb->setClipsToBounds(true);
        thumb->setUserInteractionEnabled(true);
        setImageWithURLString(*thumb, paths[k] + kThumbnailSuffix, kPhotoPlaceholder, {});
        ui::View* raw = thumb.get();
        thumb->addGestureRecognizer(ui::make<ui::TapGestureRecognizer>([self, raw](ui::GestureRecognizer&) {
            if (auto cell = self.lock()) cell->thumbnailTapped(raw);
        }));
        ImageBgView_->addSubview(thumb);
        photoFramArray_.push_back(thumb);
    }
}

void NewsCell::buildFooter(double s, double cardWidth, double cardHeight) {
    const auto& post = *frame_->newmodel;
    const double y = cardHeight - 33 * s;
    timeLabel_ = label({cardWidth - 165 * s, y, 150 * s, 20 * s}, 10, kCaption, ui::TextAlignment::Right);
    timeLabel_->setText(ageText(post.createTime, base::now()));
    bgView_->addSubview(timeLabel_);

    commentButton_ = countButton({15 * s, y, 42 * s, 20 * s}, s, 3, commentLabel_);
    commentButton_->setImage(ui::Image::named("icon_dynamic_comment"), ui::ControlState::Normal);
    commentLabel_->setText(decimal(post.commentCount));
    // The count is only shown: a tap on it selects the row.
    commentButton_->setUserInteractionEnabled(false);
    bgView_->addSubview(commentButton_);

    priseButton_ = countButton({72 * s, y, 42 * s, 20 * s}, s, 2.5, priselabel_);
    priseButton_->setImage(ui::Image::named("icon_dynamic_good_normal"), ui::ControlState::Normal);
    priseButton_->setImage(ui::Image::named("icon_dynamic_good_selected"), ui::ControlState::Selected);
    priseButton_->addTarget(std::weak_ptr<NewsCell>(std::static_pointer_cast<NewsCell>(shared_from_this())),
                            &NewsCell::priseButtonClicked, ui::ControlEvents::TouchUpInside);
    bgView_->addSubview(priseButton_);
    // Any praise mark the server sends counts as praised; the shared post keeps the plain flag.
    frame_->newmodel->praised = post.praised >= 1 ? 1 : 0;
    showPraise();
}

void NewsCell::showPraise() {
    const auto& post = *frame_->newmodel;
    const bool praised = post.praised == 1;
    priseButton_->setSelected(praised);
    priselabel_->setText(decimal(post.praiseCount));
    priselabel_->setTextColor(praised ? praisedColor() : unpraisedColor());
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

void NewsCell::priseButtonClicked() {
    if (!frame_ || !frame_->newmodel) return;
    auto keep = shared_from_this();  // the owner may reload its table meanwhile
    auto post = frame_->newmodel;
    const std::int32_t wasPraised = post->praised == 1 ? 1 : 0;
    // The owner hears the state before the tap; the row flips afterwards and never undoes it.
    if (auto d = delegate_.lock()) d->praiseClicked(post, wasPraised);
    post->praised = wasPraised ? 0 : 1;
    post->praiseCount = std::max(0, post->praiseCount + (wasPraised ? -1 : 1));
    showPraise();
}

void NewsCell::thumbnailTapped(ui::View* thumb) {
    if (auto d = delegate_.lock(); d && frame_) d->pictureShow(frame_, thumb, photoFramArray_);
}
