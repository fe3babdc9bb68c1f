/*
 * Builds the team header in code and turns its taps into delegate calls. setTeamModel stores the
 * model and runs creatUI, which empties the content view, lays out the upper image area, then
 * hands a strip to buildAverages and a bar to buildLinks. Both read teamModel_, so it has to be
 * stored before they run. Link taps arrive in btnsJumpClick, which picks the delegate call by the
 * button's tag; the follow button has its own handler. A row fresh from cellWithTableView has no
 * views, or still those of its last team, until setTeamModel is called.
 */
#include "kivora/team/FindTeamHeadTableViewCell.h"

#include <chrono>
#include <cstdio>

#include "base/WallClock.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/LocationUtil.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelLocation.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "kivora/team/TeamAverages.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TextLayout.h"
#include "ui/TextStyle.h"

namespace {

constexpr ui::Color kRowColor = ui::Color::rgb(51, 50, 52);
constexpr ui::Color kCaption = ui::Color::rgb(153, 153, 153);
constexpr ui::Color kLinkText = ui::Color::rgb(213, 213, 213);
constexpr ui::Color kRule = ui::Color::rgb(90, 90, 90);
// The strip ends at 124 + 70 = 194, which is kBackgroundHeight, so it sits flush with the bottom
// of the image area and the link bar starts right below it.
constexpr double kStripTop = 124, kStripHeight = 70;

struct AverageColumn {
    const char* caption;
    std::string (TeamAverages::*value)() const;
    const char* unit;
};
// The order here sets both the column on screen and the index in averages_, which has four slots;
// a fifth entry would need a larger array and a new gap formula in buildAverages.
constexpr AverageColumn kAverageColumns[] = {
    {"平均年龄", &TeamAverages::averageAgeText, ""},
    {"平均跨度", &TeamAverages::ageSpanText, ""},
    {"平均身高", &TeamAverages::averageHeightText, "m"},
    {"平均体重", &TeamAverages::averageWeightText, "kg"},
};

struct Link {
    const char* icon;
    const char* caption;  // the players' caption is counted
    int tag;
};
// The position here is the index in links_, which has three slots, and also picks the third of the
// bar the link fills. A null caption marks the link whose text buildLinks formats at run time.
constexpr Link kLinks[] = {
    {"User_ schedule", "日程", FindTeamHeadTableViewCell::kScheduleTag},
    {"icon_main_players", nullptr, FindTeamHeadTableViewCell::kPlayersTag},
    {"User_calendar", "相册", FindTeamHeadTableViewCell::kAlbumTag},
};

double screenWidth() { return ui::Screen::main().bounds().size.width; }

std::shared_ptr<ui::Label> label(const ui::Rect& frame, const ui::Font& font, const ui::Color& color,
                                 ui::TextAlignment alignment = ui::TextAlignment::Left) {
    auto l = ui::make<ui::Label>(frame);
    l->setFont(font);
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    return l;
}

}  // namespace

// Sets only the frame and colours. The views wait for creatUI, because that calls
// shared_from_this, which does not work until a shared_ptr owns the object.
FindTeamHeadTableViewCell::FindTeamHeadTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
    setFrame({0, 0, screenWidth(), kHeight});
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(kRowColor);
    contentView().setBackgroundColor(kRowColor);
}

FindTeamHeadTableViewCell::~FindTeamHeadTableViewCell() = default;

std::shared_ptr<FindTeamHeadTableViewCell> FindTeamHeadTableViewCell::cellWithTableView(ui::TableView& tableView) {
    // The cast gives null both when nothing is queued and when the queued row is of another class;
    // either way a new row is made.
    if (auto cell = std::dynamic_pointer_cast<FindTeamHeadTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
        return cell;
    return ui::make<FindTeamHeadTableViewCell>();
}

std::string FindTeamHeadTableViewCell::areaAndPitchText(const WrapperTeamAllInfo* model) {
    // A missing model, team, area or pitch each ends up as an empty string, so the joining below
    // has only strings to compare.
    const ModelTeam* team = model ? model->teamInfo.get() : nullptr;
    const std::string area = team && team->locationTeamAreaInstance ? team->locationTeamAreaInstance->areaName(LocationUtil::sharedParentLookup()) : "";
    const std::string pitch = team && team->pitchHomeFieldInstance ? team->pitchHomeFieldInstance->pitchName : "";
    if (!area.empty() && !pitch.empty()) return area + " | " + pitch;
    return area.empty() ? pitch : area;
}

int FindTeamHeadTableViewCell::playersCount(const WrapperTeamAllInfo* model) {
    // With 10 members and 2 admins this gives 13; a null model gives 1.
    return model ? static_cast<int>(model->members.size() + model->admins.size()) + 1 : 1;
}

// Returns null for an unknown tag, and for every tag before the first creatUI, while the slots are
// still empty. The button belongs to the row and is replaced on the next rebuild, so don't keep
// the pointer.
ui::Button* FindTeamHeadTableViewCell::linkButton(int tag) const {
    for (const auto& b : links_)
        if (b && b->tag() == tag) return b.get();
    return nullptr;
}

void FindTeamHeadTableViewCell::setTeamModel(std::shared_ptr<WrapperTeamAllInfo> model) {
    teamModel_ = std::move(model);
    creatUI();
}

void FindTeamHeadTableViewCell::creatUI() {
    // A reused row starts again from nothing.
    while (!contentView().subviews().empty()) contentView().subviews().back()->removeFromSuperview();
    const double w = screenWidth();
    const WrapperTeamAllInfo* model = teamModel_.get();
    const ModelTeam* team = model ? model->teamInfo.get() : nullptr;
    // An id of 0 counts as no team: the name and badge fall back to kNoTeamName and the
    // placeholder. Area, pitch and signature are still read from the team object if there is one.
    const bool hasTeam = team && team->teamId != 0;
    // The row owns its buttons, so a strong pointer back to the row kept in them would form a
    // cycle and neither would be freed.
    const auto weak = std::weak_ptr<FindTeamHeadTableViewCell>(
        std::static_pointer_cast<FindTeamHeadTableViewCell>(shared_from_this()));

    bgImageView_ = ui::make<ui::ImageView>(ui::Rect{0, 0, w, kBackgroundHeight});
    bgImageView_->setImage(ui::Image::named(kBackgroundImage));
    // One background serves headers of several heights: fill and crop, never stretch.
    bgImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    bgImageView_->setClipsToBounds(true);
    // The follow button is a child of this image view, so the view has to take part in touch
    // handling for the button to be reached.
    bgImageView_->setUserInteractionEnabled(true);
    contentView().addSubview(bgImageView_);

    teamIcon_ = ui::make<ui::ImageView>(ui::Rect{15, 15, 70, 70});
    kr__makeRounded(*teamIcon_);
    if (hasTeam)
        setImageWithURLString(*teamIcon_, team->teamImage, ui::Image::named(kBadgePlaceholder));
    else
        teamIcon_->setImage(ui::Image::named(kBadgePlaceholder));
    bgImageView_->addSubview(teamIcon_);

    teamNameLabel_ = label({100, 20, w - 180, 30}, ui::Font::systemFont(18), ui::Color::white());
    teamNameLabel_->setText(hasTeam ? team->teamName : kNoTeamName);
    bgImageView_->addSubview(teamNameLabel_);

    areaAndFeildNameLabel_ = label({100, 50, w - 120, 20}, widget::helveticaNeue(13), ui::Color::white());
    areaAndFeildNameLabel_->setText(areaAndPitchText(model));
    bgImageView_->addSubview(areaAndFeildNameLabel_);

    const std::string signature = team ? team->signature : "";
    ui::TextStyle style;
    style.font = ui::Font::systemFont(13);
    // The label gets exactly the size the wrapped text needs, within a height limit of 1000. An
    // empty signature skips the measuring and gets a label of zero size.
    const ui::Size size = signature.empty() ? ui::Size{0, 0} : ui::TextLayout::measure(signature, style, {w - 105, 1000});
    // The area label ends at 50 + 20 = 70, so the signature starts at 71 and grows downwards.
    teamSignatureLabel_ = label({100, areaAndFeildNameLabel_->frame().maxY() + 1, size.width, size.height},
                                widget::helveticaNeue(13), ui::Color::white());
    teamSignatureLabel_->setNumberOfLines(0);
    teamSignatureLabel_->setBackgroundColor(ui::Color::clear());
    teamSignatureLabel_->setText(signature);
    bgImageView_->addSubview(teamSignatureLabel_);

    followBtn_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{w - 70, 21, 55, 21});
    followBtn_->setBackgroundImage(ui::Image::named(kFollowImage), ui::ControlState::Normal);
    followBtn_->setBackgroundImage(ui::Image::named(kFollowingImage), ui::ControlState::Selected);
    // attentionTeamClick later reads this selected state, not the model, to choose between follow
    // and unfollow.
    followBtn_->setSelected(model && model->isFollow != 0);
    followBtn_->addTarget(weak, &FindTeamHeadTableViewCell::attentionTeamClick, ui::ControlEvents::TouchUpInside);
    bgImageView_->addSubview(followBtn_);

    auto strip = ui::make<ui::View>(ui::Rect{0, kStripTop, w, kStripHeight});
    strip->setBackgroundColor(ui::Color::clear());
    bgImageView_->addSubview(strip);
    buildAverages(*strip);

    auto bar = ui::make<ui::View>(ui::Rect{0, kBackgroundHeight, w, 70});
    bar->setBackgroundColor(widget::colors::kPanel);
    contentView().addSubview(bar);
    buildLinks(*bar);
}

void FindTeamHeadTableViewCell::buildAverages(ui::View& strip) {
    const double w = screenWidth();
    // Worked out once, so all four columns come from the same moment. Without a model, a default
    // TeamAverages supplies the texts.
    const TeamAverages figures =
        teamModel_ ? TeamAverages::of(*teamModel_, base::now()) : TeamAverages{};
    int i = 0;
    for (const auto& column : kAverageColumns) {
        // Four columns of 70 leave w - 280, split into five equal gaps. At w = 375 a gap is 19, so
        // the columns start at 19, 108, 197 and 286, and the last ends at 356, again 19 from the
        // edge.
        const double x = i * 70 + (w - 280) / 5 * (i + 1);
        auto caption = label({x, 10, 70, 12}, ui::Font::systemFont(12), kCaption, ui::TextAlignment::Center);
        caption->setText(column.caption);
        strip.addSubview(caption);

        ui::TextAttributes number;
        number.font = widget::helveticaNeue(21);
        number.color = ui::Color::white();
        // Copied after the colour is set, so the unit stays white and only its font shrinks.
        ui::TextAttributes unit = number;
        unit.font = widget::helveticaNeue(9);
        ui::AttributedString text((figures.*column.value)(), number);
        // Tests the first character: the empty unit of age and span adds nothing.
        if (*column.unit) text.append(ui::AttributedString(column.unit, unit));
        averages_[i] = label({x, 37, 70, 22}, widget::helveticaNeue(21), ui::Color::white(), ui::TextAlignment::Center);
        averages_[i]->setAttributedText(text);
        strip.addSubview(averages_[i]);
        ++i;
    }
}

void FindTeamHeadTableViewCell::buildLinks(ui::View& bar) {
    const double part = screenWidth() / 3;
    const auto weak = std::weak_ptr<FindTeamHeadTableViewCell>(
        std::static_pointer_cast<FindTeamHeadTableViewCell>(shared_from_this()));
    int i = 0;
    for (const auto& link : kLinks) {
        const double x = part * i;
        // Centres the icon in its third. At a width of 375 a third is 125 and the inset 52.5, so
        // the icons start at 52.5, 177.5 and 302.5.
        auto icon = ui::make<ui::ImageView>(ui::Rect{x + (part - 20) / 2, 15, 20, 20});
        icon->setImage(ui::Image::named(link.icon));
        // The links' icons differ in shape; each keeps its own in the square slot.
        icon->setContentMode(ui::ContentMode::ScaleAspectFit);
        bar.addSubview(icon);
        // Large enough for any int: in UTF-8 the caption takes 6 bytes for its two characters, 2
        // for the brackets, at most 11 for the number and 1 for the end, 20 in all.
        char counted[32];
        std::snprintf(counted, sizeof counted, kPlayersCaption, playersCount(teamModel_.get()));
        auto caption = label({x, 40, part, 15}, widget::helveticaNeue(12), kLinkText, ui::TextAlignment::Center);
        caption->setText(link.caption ? link.caption : counted);
        if (!link.caption) playersLabel_ = caption;
        bar.addSubview(caption);
        // Rules stand only between links, so the first third draws none and the bar gets two.
        if (i > 0) {
            auto rule = ui::make<ui::View>(ui::Rect{x, 10, 0.5, 50});
            rule->setBackgroundColor(kRule);
            bar.addSubview(rule);
        }
        // Added after the icon, caption and rule so that it lies on top of them and the whole
        // third takes the tap. It must stay clear at rest, and the highlight is translucent so
        // that they still show while it is pressed.
        auto button = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{x, 0, part, 70});
        button->setBackgroundColor(ui::Color::clear());
        button->setBackgroundImage(createImageWithColor(ui::Color::rgb(20, 20, 20).withAlpha(0.6)),
                                   ui::ControlState::Highlighted);
        button->setTag(link.tag);
        button->addTarget(weak, &FindTeamHeadTableViewCell::btnsJumpClick, ui::ControlEvents::TouchUpInside);
        bar.addSubview(button);
        links_[i] = button;
        ++i;
    }
}

// Any tag other than the schedule's or the players' ends up at the album, so a new link needs its
// own branch here.
void FindTeamHeadTableViewCell::btnsJumpClick(ui::Button& button) {
    if (button.tag() == kScheduleTag)
        FindagendaClick();
    else if (button.tag() == kPlayersTag)
        FindplayerClick();
    else
        FindgalleryClick();
}

// Locking keeps the delegate alive during the call; once it is gone the tap does nothing. The next
// two handlers work the same way.
void FindTeamHeadTableViewCell::FindagendaClick() {
    if (auto d = delegate_.lock()) d->FindJumpToMyGameView();
}
void FindTeamHeadTableViewCell::FindplayerClick() {
    if (auto d = delegate_.lock()) d->FindJumpToPlayers();
}
void FindTeamHeadTableViewCell::FindgalleryClick() {
    if (auto d = delegate_.lock()) d->FindJumpToGalleryClick();
}

// Flips the button first, then reports the change, with the state from before the flip choosing
// the call. It needs followBtn_, so creatUI must have run. The model's isFollow is not touched
// here, so a rebuild shows whatever the model holds by then.
void FindTeamHeadTableViewCell::attentionTeamClick() {
    const bool wasFollowing = followBtn_->isSelected();
    followBtn_->setSelected(!wasFollowing);
    const ModelTeam* team = teamModel_ ? teamModel_->teamInfo.get() : nullptr;
    // Without a team the id goes out as the text 0.
    const std::string id = std::to_string(team ? team->teamId : 0);
    auto d = delegate_.lock();
    // With no delegate the button stays flipped and nobody is told.
    if (!d) return;
    if (wasFollowing)
        d->FindCancleFollowTeam(id);
    else
        d->FindFollowTeam(id);
}
