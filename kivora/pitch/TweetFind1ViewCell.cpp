/*
 * Builds a pitch row in one of several layouts and passes its taps on. The code-built forms store
 * the record and height through start, then create views whose frames and texts are worked out
 * once from those values; the interface-file form creates empty outlets that GetPitchModel fills
 * again and again. Every form reads the record through pitch(), which puts a blank record in place
 * of a null one. Taps reach the owner through a weak delegate, while the phone call is handled
 * here behind an alert.
 */
#include "kivora/pitch/TweetFind1ViewCell.h"

#include <cmath>
#include <vector>

#include "kivora/common/Clipping.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/location/CLocationUtil.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"
#include "kivora/pitch/FindFieldTableViewCell.h"
#include "kivora/pitch/KivoraFeildCellButtonDelegate.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/InterfaceFiles.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TableView.h"

namespace {

constexpr ui::Color kLine = ui::Color::rgb(90, 90, 90);
constexpr ui::Color kSoft = ui::Color::rgb(199, 199, 199);
constexpr ui::Color kConnector = ui::Color::rgb(0, 61, 78);

// Read anew at each use, so every frame below is relative to the current screen width and not to
// the cell's own frame.
double W() { return widget::screenWidth(); }

// The label factory's left-aligned label (x 0 moves to x 10), in HelveticaNeue.
std::shared_ptr<ui::Label> factoryLabel(ui::View& into, const ui::Rect& frame, double size, const ui::Color& color,
                                        const std::string& text) {
    auto label = setLabelWithFrame(frame, widget::helveticaNeue(size), text, color, ui::TextAlignment::Left);
    into.addSubview(label);
    return label;
}

std::shared_ptr<ui::View> block(ui::View& into, const ui::Rect& frame, const ui::Color& color) {
    auto v = ui::make<ui::View>(frame);
    v->setBackgroundColor(color);
    into.addSubview(v);
    return v;
}

// The distance from `origin` (a pitch without a position lies at 0, 0), then the address; no distance
// while the device has no fix.
std::string distanceAndAddress(const ModelPitch& p, const kit::Coordinate& origin) {
    // An origin without a fix would give a huge but meaningless distance, so only the address is
    // returned.
    if (CLocationUtil::isPlaceholder(origin)) return p.location;
    const double metres = p.distanceFrom(origin);
    // A non-finite distance is dropped and the address still shows. With 1500 metres the result is
    // "1.5km  " followed by the address; the gap between them is part of the distance string.
    return (std::isfinite(metres) ? CLocationUtil::distanceString(metres) : std::string()) + p.location;
}

// The origin for the search and display forms. It can differ from lastFix, so the same pitch may
// show different distances in different forms.
kit::Coordinate mapPosition() {
    const CLocationUtil& holder = CLocationUtil::sharedInstance();
    return {holder.latitude(), holder.longtitude()};
}

// With no location stored this gives 0, 0, which distanceAndAddress is meant to catch as a
// placeholder before it measures anything.
kit::Coordinate lastFix() {
    const auto here = CLocationUtil::sharedInstance().myCurrentLoc();
    return here ? here->coordinate : kit::Coordinate{0, 0};
}

std::string priceText(const ModelPitch& p) {
    // kNoPrice already begins with the currency sign, so the prefix is added only to a real price:
    // "80" becomes "￥80".
    return p.priceInfo.empty() ? std::string(TweetFind1ViewCell::kNoPrice) : TweetFind1ViewCell::kPricePrefix + p.priceInfo;
}

}  // namespace

TweetFind1ViewCell::TweetFind1ViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : BaseTableViewCell(style, reuseIdentifier) {}

TweetFind1ViewCell::~TweetFind1ViewCell() = default;

const ModelPitch& TweetFind1ViewCell::pitch() const {
    // One blank record serves all rows with a null model and lives until the program ends, so the
    // returned reference stays valid. The builders can therefore read fields without testing for
    // null.
    static const ModelPitch none;
    return modelpitch_ ? *modelpitch_ : none;
}

// Has to run before any of the set-up methods, because they take the height, the line height and
// the pitch from these members. The row always spans the screen width, whatever width the table
// has.
void TweetFind1ViewCell::start(std::shared_ptr<ModelPitch> model, float cellHeight) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cellHeight_ = cellHeight;
    lineHeight_ = 15;
    modelpitch_ = std::move(model);
    setFrame({0, 0, W(), cellHeight});
}

std::shared_ptr<TweetFind1ViewCell> TweetFind1ViewCell::initFeildSearchCellWithStyle(
    ui::TableViewCellStyle style, const std::string& reuseIdentifier, std::shared_ptr<ModelPitch> model,
    float cellHeight) {
    // The views are added after ui::make and not in the constructor, because the button targets
    // need shared_from_this, which works only once a shared pointer owns the cell.
    auto cell = ui::make<TweetFind1ViewCell>(style, reuseIdentifier);
    cell->start(std::move(model), cellHeight);
    // The card goes in first and the favourite button second, so the button lies over the card in
    // the content view.
    cell->setUpFieldSearchCellSubView();
    cell->setUpSearchViewCellButton();
    return cell;
}

std::shared_ptr<TweetFind1ViewCell> TweetFind1ViewCell::initFeildSearchDisplayCellWithStyle(
    ui::TableViewCellStyle style, const std::string& reuseIdentifier, std::shared_ptr<ModelPitch> model,
    float cellHeight) {
    auto cell = ui::make<TweetFind1ViewCell>(style, reuseIdentifier);
    cell->start(std::move(model), cellHeight);
    cell->setUpFieldSearchDisPlayCellSubView();
    return cell;
}

std::shared_ptr<TweetFind1ViewCell> TweetFind1ViewCell::initMainPageFeildCellStyle(
    ui::TableViewCellStyle style, const std::string& reuseIdentifier, std::shared_ptr<ModelPitch> model,
    float cellHeight) {
    auto cell = ui::make<TweetFind1ViewCell>(style, reuseIdentifier);
    cell->start(std::move(model), cellHeight);
    cell->setUpMainPageFeildCellSubView();
    cell->setupMainPageCellButtons();
    return cell;
}

// Used by the search and main-page forms, which differ in the call button's height on the row, its
// font size and the map title's colour. `s` is the top of the button strip and `q` the height of
// one text row, both in the coordinates of `area`.
void TweetFind1ViewCell::addCallAndMap(ui::View& area, double s, double q, double callY, double titleSize,
                                       const ui::Color& mapColor) {
    const double w = W();
    // Decided once, while the row is built. A model set later leaves the title and image alone,
    // but makePhoneClick tests the contacts again at the tap.
    const bool noPhone = pitch().contacts.empty();
    call_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{13, callY, w * 3 / 5, q});
    call_->setTag(kCallTag);
    call_->setImage(ui::Image::named(noPhone ? kNoPhoneImage : kPhoneImage), ui::ControlState::Normal);
    call_->setTitle(noPhone ? kNoPhone : kCall, ui::ControlState::Normal);
    call_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    if (auto* title = call_->titleLabel()) title->setFont(widget::helveticaNeue(titleSize));
    call_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    call_->setImageEdgeInsets({0, -3, 0, 0});
    area.addSubview(call_);
    // The strip is q + 9 high so that it ends just above the card's foot. The area starts at 10
    // and s is 3q + 0.5, so the end is 4q + 19.5; as 4q is the card height less 20, that is 0.5
    // short of the card height.
    block(area, {w * 4 / 5, s, 0.5, q + 9}, kLine);
    map_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{w * 4 / 5 + 0.5, s, w / 5, q + 9});
    map_->setTag(kMapTag);
    map_->setTitle(kMap, ui::ControlState::Normal);
    map_->setTitleColor(mapColor, ui::ControlState::Normal);
    area.addSubview(map_);
    // The cell owns the buttons, so a strong target pointing back at the cell would form a cycle
    // and keep both alive. The cast is needed because shared_from_this returns a base type.
    std::weak_ptr<TweetFind1ViewCell> weak = std::static_pointer_cast<TweetFind1ViewCell>(shared_from_this());
    // Both buttons share one handler, which tells them apart by the tags set above.
    for (auto* b : {call_.get(), map_.get()})
        b->addTarget(weak, &TweetFind1ViewCell::makePhoneClick, ui::ControlEvents::TouchUpInside);
}

void TweetFind1ViewCell::setUpFieldSearchCellSubView() {
    const double w = W(), h = cellHeight_;
    contentView().setBackgroundColor(widget::colors::kBar);
    auto card = block(contentView(), {0, 0, w, h}, widget::colors::kPanel);
    block(*card, {0, 0, w, 0.5}, kLine);
    block(*card, {0, h, w, 0.5}, kLine);
    auto area = block(*card, {0, 10, w, h - 20}, ui::Color::clear());
    // Four equal rows fill the area: name, address, price and buttons. For a height of 150 the
    // area is 130 and q is 32.5, so the rule lies at 97.5 and the button strip starts at 98.
    const double q = (h - 20) / 4;
    name_ = factoryLabel(*area, {0, 0, w - 90, q}, 18, ui::Color::white(), pitch().pitchName);
    place_ = factoryLabel(*area, {12, q, w - 112, q}, 13, kSoft, distanceAndAddress(pitch(), mapPosition()));
    price_ = factoryLabel(*area, {0, 2 * q, w - 123, q}, 13, ui::Color::white(), priceText(pitch()));
    block(*area, {0, 3 * q, w, 0.5}, kLine);
    const double s = 3 * q + 0.5;
    addCallAndMap(*area, s, q, s + 5, 15, kSoft);
}

void TweetFind1ViewCell::setUpSearchViewCellButton() {
    const double w = W(), h = cellHeight_;
    // The offset is taken from the row's middle, so the button moves with the height: a row of 150
    // puts its top at 25.
    collecttionButton_ = ui::make<ui::ImageView>(ui::Rect{w - 80, h / 2 - 50, 70, 25});
    // An image view does not take touches by default, so the tap recogniser would stay silent
    // without this.
    collecttionButton_->setUserInteractionEnabled(true);
    collecttionButton_->setImage(ui::Image::named(pitch().isFavorite ? kFavoritedImage : kFavoriteImage));
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(std::weak_ptr<TweetFind1ViewCell>(std::static_pointer_cast<TweetFind1ViewCell>(shared_from_this())),
                   &TweetFind1ViewCell::collectionButtonCliked);
    collecttionButton_->addGestureRecognizer(tap);
    contentView().addSubview(collecttionButton_);
}

void TweetFind1ViewCell::setUpFieldSearchDisPlayCellSubView() {
    const double w = W(), h = cellHeight_;
    contentView().setBackgroundColor(kLine);
    auto card = block(contentView(), {0, 0, w, h}, widget::colors::kPanel);
    auto area = block(*card, {0, 10, w, h - 20}, ui::Color::clear());
    // Three text rows here, as this form has no button strip. For a height of 94 the area is 74
    // high and each row about 24.7.
    const double t = (h - 20) / 3;
    name_ = factoryLabel(*area, {0, 0, w - 10, t}, 18, ui::Color::white(), pitch().pitchName);
    // The icon is 12 high and centred on the area, which is also the centre of the middle row, so
    // it stands level with the address. The address starts at 22 to clear the icon's right edge at
    // 19.
    auto icon = ui::make<ui::ImageView>(ui::Rect{10, (h - 20) / 2 - 6, 9, 12});
    icon->setImage(ui::Image::named(kPositionImage));
    area->addSubview(icon);
    place_ = factoryLabel(*area, {22, t, w - 32, t}, 13, kSoft, distanceAndAddress(pitch(), mapPosition()));
    desc_ = factoryLabel(*area, {0, 2 * t, w - 10, t}, 13, kSoft, pitch().pitchDesc);
}

void TweetFind1ViewCell::setUpMainPageFeildCellSubView() {
    const double w = W(), h = cellHeight_, L = lineHeight_;
    contentView().setBackgroundColor(widget::colors::kBackground);
    // The card leaves a strip of L free above and below for the connector bars. With a height of
    // 150 and L of 15 the card is 120 high, the area 100 and q 25.
    auto card = block(contentView(), {0, L, w, h - 2 * L}, widget::colors::kPanel);
    auto area = block(*card, {0, 10, w, h - 2 * L - 20}, ui::Color::clear());
    const double q = area->frame().height() / 4;
    name_ = factoryLabel(*area, {0, 0, w - 123, q}, 18, ui::Color::white(), pitch().pitchName);
    // This form measures from the last fix, not from the map position used by the search forms.
    place_ = factoryLabel(*area, {12, q, w - 145, q}, 13, kSoft, distanceAndAddress(pitch(), lastFix()));
    price_ = factoryLabel(*area, {0, 2 * q, w - 123, q}, 13, ui::Color::white(), priceText(pitch()));
    block(*area, {0, 3 * q, w, 0.5}, kLine);
    const double s = 3 * q + 0.5;
    // The call button is lowered by half of what the row height exceeds the 13-point title. With q
    // at 25 and s at 75.5 it starts at 81.5.
    addCallAndMap(*area, s, q, s + (q - 13) / 2, 13, ui::Color::white());
    setUpLines(*card);
}

// Connector bars above and below the card, so stacked rows read as cards on one vertical line.
void TweetFind1ViewCell::setUpLines(ui::View& card) {
    const double w = W(), h = cellHeight_, L = lineHeight_;
    // The bars lie outside the card and so belong to the content view, while the two hairlines are
    // placed inside the card's edges. The bar is 4 wide, hence the shift of 2 to centre it. Two
    // stacked rows join a lower and an upper bar of 15 into one of 30.
    block(contentView(), {w / 2 - 2, 0, 4, L}, kConnector);
    block(card, {0, 0, w, 0.5}, kLine);
    block(card, {0, card.frame().height() - 0.5, w, 0.5}, kLine);
    block(contentView(), {w / 2 - 2, h - L, 4, L}, kConnector);
}

void TweetFind1ViewCell::setupMainPageCellButtons() {
    auto user = ModelUser::shareUser();
    // No view is made unless the user has a main team with an id of zero or more and is captain or
    // administrator; newGame_ then stays null. The role is read only while the row is built, so a
    // later change shows in new rows only.
    if (!user || user->teamUserBelongToMainTeamInstance()->teamId < 0 || !user->isCaptainOrAdmin()) return;
    const double w = W(), h = cellHeight_;
    newGame_ = ui::make<ui::ImageView>(ui::Rect{w - 63, h / 2 - 40, 44, 44});
    newGame_->setImage(ui::Image::named(kNewGameImage));
    newGame_->setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(std::weak_ptr<TweetFind1ViewCell>(std::static_pointer_cast<TweetFind1ViewCell>(shared_from_this())),
                   &TweetFind1ViewCell::calendarButtonClicked);
    newGame_->addGestureRecognizer(tap);
    contentView().addSubview(newGame_);
}

// --- Interface-file form ------------------------------------------------------------------------

std::shared_ptr<TweetFind1ViewCell> TweetFind1ViewCell::loadFromInterfaceFile() {
    // Serves both as the registered file's content and as the fallback below. The outlets have to
    // exist before awakeFromNib, which styles them.
    auto build = [] {
        auto cell = ui::make<TweetFind1ViewCell>(ui::TableViewCellStyle::Default, kInterfaceFile);
        cell->buildInterfaceFileViews();
        cell->awakeFromNib();
        return cell;
    };
    // Registering only when the name is free keeps a file that is already there under this name.
    if (!ui::InterfaceFiles::has(kInterfaceFile))
        ui::InterfaceFiles::registerFile(kInterfaceFile,
                                         [build](ui::Responder*) { return ui::InterfaceFiles::Objects{build()}; });
    auto cell = ui::InterfaceFiles::loadFirst<TweetFind1ViewCell>(kInterfaceFile);
    // A file that yields no cell of this type falls back to a direct build, so callers do not get
    // null.
    return cell ? cell : build();
}

void TweetFind1ViewCell::registerOn(ui::TableView& table) {
    table.registerCellFactory(kInterfaceFile, [] { return loadFromInterfaceFile(); });
}

// The file's views on the 320-point design: the picture on the left, name, the two counts with
// their captions, distance and address beside it, the description under it, the rule at the foot.
void TweetFind1ViewCell::buildInterfaceFileViews() {
    // Frames are first laid out in design units and the row is resized at the end. On a screen 375
    // wide the scale is 1.171875, which makes the row about 111.3 high in place of 95.
    setFrame({0, 0, 320, kInterfaceFileHeight});
    auto text = [this](const ui::Rect& frame, double size) {
        auto l = ui::make<ui::Label>(frame);
        l->setFont(widget::helveticaNeue(size));
        l->setTextColor(ui::Color::white());
        contentView().addSubview(l);
        return l;
    };
    pitchimage_ = ui::make<ui::ImageView>(ui::Rect{10, 10, 80, 60});
    contentView().addSubview(pitchimage_);
    pitchname_ = text({100, 10, 210, 20}, 16);
    setteamtextcolor_ = text({100, 34, 40, 15}, 12);
    setteamtextcolor_->setText(kFieldCountCaption);
    pitchteam_ = text({140, 34, 40, 15}, 12);
    setpeopledaytextcolor_ = text({185, 34, 40, 15}, 12);
    setpeopledaytextcolor_->setText(kFieldTypeCaption);
    pitchpeoplecount_ = text({225, 34, 40, 15}, 12);
    pitchlocation_ = text({100, 54, 210, 15}, 12);
    qingkuang_ = text({10, 74, 300, 15}, 12);
    // A label serves as the rule: it never gets text, only the background colour set in
    // awakeFromNib. Its top of 94.5 plus 0.5 ends exactly at the design height.
    linewhit_ = text({0, 94.5, 320, 0.5}, 1);
    const double scale = W() / 320;
    autoLayoutWith({pitchimage_, pitchname_, setteamtextcolor_, pitchteam_, setpeopledaytextcolor_, pitchpeoplecount_,
                    pitchlocation_, qingkuang_, linewhit_},
                   scale);
    setFrame({0, 0, W(), kInterfaceFileHeight * scale});
}

// Tests the outlets for null, so it can also run on a cell whose views were not built.
void TweetFind1ViewCell::awakeFromNib() {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    if (pitchimage_) {
        kr__makeRoundedWithRadius(*pitchimage_, 10);
        // A pitch's photo fills the 4:3 frame in its own shape, cut at the frame.
        pitchimage_->setContentMode(ui::ContentMode::ScaleAspectFill);
        pitchimage_->setClipsToBounds(true);
    }
    setBackgroundColor(widget::colors::kBar);
    contentView().setBackgroundColor(widget::colors::kBar);
    if (linewhit_) linewhit_->setBackgroundColor(kLine);
}

// The model is stored before the outlet test, so on a code-built row this still changes what the
// taps report. A null model blanks the texts instead of leaving those of the previous pitch.
void TweetFind1ViewCell::GetPitchModel(std::shared_ptr<ModelPitch> model) {
    modelpitch_ = std::move(model);
    // One outlet stands for the whole set, since buildInterfaceFileViews creates them together.
    if (!pitchname_) return;  // a code-built row has no outlets
    const ModelPitch& p = pitch();
    qingkuang_->setText(p.pitchDesc);
    pitchname_->setText(p.pitchName);
    setImageWithURLString(*pitchimage_, p.pitchImage, ui::Image::named(kPlaceholderImage));
    // Despite the outlets' names, pitchteam_ shows the field count and pitchpeoplecount_ the field
    // type, matching the captions beside them.
    pitchteam_->setText(std::to_string(p.fieldCount));
    pitchpeoplecount_->setText(std::to_string(p.fieldType));
    pitchlocation_->setText(distanceAndAddress(p, lastFix()));
    // The name is left out on purpose of contrast: it keeps its white while the details and
    // captions turn softer.
    for (auto* l : {pitchlocation_.get(), pitchpeoplecount_.get(), pitchteam_.get(), setteamtextcolor_.get(),
                    setpeopledaytextcolor_.get(), qingkuang_.get()})
        l->setTextColor(kSoft);
}

// --- Actions -------------------------------------------------------------------------------------

void TweetFind1ViewCell::makePhoneClick(ui::Button& button) {
    // Any tag other than the call tag counts as the map button. The owner receives the shared
    // record itself and may get null if the row has none.
    if (button.tag() != kCallTag) {
        if (auto owner = feildCellDelegate()) owner->jumpToMap(modelpitch_);
        return;
    }
    if (pitch().contacts.empty()) {
        // The empty delegate means that closing this notice does not reach clickedButtonAtIndex.
        ui::make<ui::AlertView>(kNoPhoneTitle, kNoPhoneMessage, std::weak_ptr<ui::AlertViewDelegate>(),
                                std::string(kNoPhoneButton))
            ->show();
        return;
    }
    // The alert holds the row weakly, so a row that is gone by the time of the answer is not
    // called.
    std::weak_ptr<ui::AlertViewDelegate> self = std::static_pointer_cast<TweetFind1ViewCell>(shared_from_this());
    ui::make<ui::AlertView>(kConfirmCallTitle, "", self, std::string(kCallNo), std::vector<std::string>{kCallOk})
        ->show();
}

void TweetFind1ViewCell::clickedButtonAtIndex(ui::AlertView&, int index) {
    // Index 1 is the confirming button, after the cancel button at 0. The contacts are tested
    // again because the model can be replaced while the alert is open.
    if (index != 1 || pitch().contacts.empty()) return;
    ui::Application::shared().openURL(FindFieldTableViewCell::telURL(pitch().contacts));
}

void TweetFind1ViewCell::collectionButtonCliked() {
    // Sends the state before the change. Nothing flips here, so two taps without an update in
    // between report the same value.
    if (auto owner = feildCellDelegate()) owner->collectBtnClicked(*this, pitch().pitchId, pitch().isFavorite);
}

void TweetFind1ViewCell::calendarButtonClicked() {
    if (auto owner = feildCellDelegate()) owner->calendarBtnClicked(modelpitch_);
}

void TweetFind1ViewCell::updateCollectionButton() {
    if (!modelpitch_) return;
    // The old value is kept because the image shows the new state: a pitch that was a favourite
    // gets the plain image. The flag is flipped in the shared record, so everyone holding that
    // record sees it, even when this row has no favourite button.
    const bool was = modelpitch_->isFavorite;
    if (collecttionButton_) collecttionButton_->setImage(ui::Image::named(was ? kFavoriteImage : kFavoritedImage));
    modelpitch_->isFavorite = !was;
}
