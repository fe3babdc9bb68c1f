// The team-page card's staff strip: the captain panel, the three manager slots and the captain's
// edit mode, in which each slot gets an overlay to add or remove a manager.
#include "kivora/common/Clipping.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "kivora/team/TeamView.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/Path.h"
#include "ui/ShapeLayer.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/ViewAnimation.h"

namespace {

constexpr const char* kCaptainIcon = "icon_allteam";
constexpr const char* kManagerIcon = "icon_manager";
constexpr const char* kVacantPicture = "icon_nomanager";
constexpr const char* kEditIcon = "icon_editmanager";
constexpr const char* kAddManagerPicture = "icon_setmanager";
constexpr double kStaffHeight = 100;
// The frames in this strip subtract a literal 15, half of this side, to centre a photo on its
// column, so changing this value alone would shift the photos off centre.
constexpr double kPhoto = 30;
constexpr ui::Color kNameColor = ui::Color::rgb(199, 199, 199);
constexpr ui::Color kMaskColor = ui::Color::rgb(20, 20, 20);

std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, const std::string& text, const ui::Color& color,
                                 ui::TextAlignment alignment) {
    auto l = ui::make<ui::Label>(frame);
    l->setFont(widget::helveticaNeue(size));
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    l->setText(text);
    return l;
}

std::shared_ptr<ui::ImageView> picture(const ui::Rect& frame, const char* name) {
    auto view = ui::make<ui::ImageView>(frame);
    view->setImage(ui::Image::named(name));
    return view;
}

std::shared_ptr<ui::ImageView> photo(const ui::Rect& frame, const ModelTeamPlayer* person) {
    auto view = ui::make<ui::ImageView>(frame);
    kr__makeRoundedWithRadius(*view, kPhoto / 2);
    const auto placeholder = ui::Image::named(TeamView::kPersonPlaceholder);
    if (person)
        setImageWithURLString(*view, person->userImage, placeholder);
    else
        view->setImage(placeholder);
    return view;
}

}  // namespace

// Builds the strip at height top inside topTeamLogoTopView_, which must already exist. The captain
// takes the left third, the managers share the other two thirds, and the captain's edit corner
// comes last. Names and pictures are read from model_ at this moment, so the model has to be set
// first for them to appear.
void TeamView::setUpMiddleTeamManagerView(double top) {
    const double w = bounds().width();
    middleTeamInfoBackView_ = ui::make<ui::View>(ui::Rect{0, top, w, kStaffHeight});
    middleTeamInfoBackView_->setBackgroundColor(widget::colors::kPanel);
    topTeamLogoTopView_->addSubview(middleTeamInfoBackView_);
    ui::View& strip = *middleTeamInfoBackView_;

    auto panel = ui::make<ui::ShapeLayer>();
    panel->setFrame({0, 0, w, kStaffHeight});
    panel->setPath(ui::Path::polygon({{0, 0}, {w / 3 + 10, 0}, {w / 3 - 10, kStaffHeight}, {0, kStaffHeight}}));
    panel->setFillColor(widget::colors::kRow);
    strip.layer().addSublayer(panel);

    strip.addSubview(picture({w / 6 - 20, 15, 12, 12}, kCaptainIcon));
    strip.addSubview(label({w / 6 - 4, 15, 26, 12}, 12, "队长", widget::colors::kCaption, ui::TextAlignment::Left));

    const ModelTeamPlayer* leader = model_ ? model_->leader.get() : nullptr;
    captainImageView_ = photo({w / 6 - 15, 36, kPhoto, kPhoto}, leader);
    captainImageView_->setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(std::weak_ptr<TeamView>(self()), &TeamView::capTainClick);
    captainImageView_->addGestureRecognizer(tap);
    strip.addSubview(captainImageView_);
    strip.addSubview(label({0, 65, w / 3, 20}, 10, leader ? leader->userName : std::string(), kNameColor,
                           ui::TextAlignment::Center));

    strip.addSubview(picture({w / 3 + w / 9 - 15, 15, 13, 13}, kManagerIcon));
    strip.addSubview(
        label({w / 3 + w / 9, 15, 40, 13}, 12, "管理员", widget::colors::kCaption, ui::TextAlignment::Left));

    // The right two thirds split into columns of 2w/9. At a width of 375 they start at 125, 208.3
    // and 291.7, and getImageViewAtIndex centres each photo in its column.
    for (int i = 0; i < kSlotCount; ++i) {
        auto slot = getImageViewAtIndex(i);
        // A missing model, a list shorter than the strip and a null entry all come out as a vacant
        // slot.
        const ModelTeamPlayer* admin =
            model_ && static_cast<std::size_t>(i) < model_->admins.size() ? model_->admins[i].get() : nullptr;
        std::string name = kVacantName;
        if (admin) {
            setImageWithURLString(*slot, admin->userImage, ui::Image::named(kPersonPlaceholder));
            name = admin->userName;
            // managerDeleteMaskShow reads this tag to choose between the remove and the add panel,
            // so it must agree with what the slot shows.
            slot->setTag(kFilledSlotTag);
            slot->setUserInteractionEnabled(true);
            auto button = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{0, 0, kPhoto, kPhoto});
            button->setTag(kSlotButtonTagBase + i);
            button->addTarget(std::weak_ptr<TeamView>(self()), &TeamView::tempUserClick,
                              ui::ControlEvents::TouchUpInside);
            slot->addSubview(button);
        } else {
            slot->setImage(ui::Image::named(kVacantPicture));
            slot->setTag(kVacantSlotTag);
        }
        strip.addSubview(slot);
        strip.addSubview(label({w / 3 + 2 * i * w / 9, 65, 2 * w / 9, 20}, 10, name, kNameColor,
                               ui::TextAlignment::Center));
    }

    const std::int64_t teamId = model_ && model_->teamInfo ? model_->teamInfo->teamId : 0;
    // For anyone but the captain the method ends here and creates no edit corner. Without a model
    // or team record the question is asked for id 0.
    if (!ModelUser::shareUser()->isCaptainOfTeam(teamId)) return;
    editManagerBtnBackView_ = ui::make<ui::View>(ui::Rect{w - 30, 0, 30, 30});
    editManagerBtnBackView_->setUserInteractionEnabled(true);
    auto edit = ui::make<ui::TapGestureRecognizer>();
    edit->addTarget(std::weak_ptr<TeamView>(self()), &TeamView::editBtnClicked);
    editManagerBtnBackView_->addGestureRecognizer(edit);
    strip.addSubview(editManagerBtnBackView_);
    putPencil();
}

// Creates a new view on each call and stores it in managerImageViews_, replacing the one held
// there; the caller adds it to the strip. An index outside the slots gives null. For index 1 at a
// width of 375 the left edge is 125 + 125 - 15 = 235, which puts the centre at 250.
std::shared_ptr<ui::ImageView> TeamView::getImageViewAtIndex(int index) {
    if (index < 0 || index >= kSlotCount) return nullptr;
    const double w = bounds().width();
    auto view = ui::make<ui::ImageView>(ui::Rect{w / 3 + (2 * index + 1) * w / 9 - 15, 37, kPhoto, kPhoto});
    kr__makeRoundedWithRadius(*view, kPhoto / 2);
    managerImageViews_[index] = view;
    return view;
}

// Needs editManagerBtnBackView_: setup calls this after creating that view, and the end of the
// dismissal checks for it first. The 15-point icon sits 7.5 in from each side of the 30-point
// corner.
void TeamView::putPencil() {
    editBtnImgView_ = picture({7.5, 7.5, 15, 15}, kEditIcon);
    editManagerBtnBackView_->addSubview(editBtnImgView_);
}

void TeamView::editBtnClicked() {
    // The shrink on the way out is still running: the tap belongs to no mode.
    if (dismissing_) return;
    // cancelBtnLabel_ doubles as the mode flag: it exists from entering edit mode until the
    // dismissal has finished.
    if (cancelBtnLabel_)
        managerDeleteMaskDismiss();
    else
        managerDeleteMaskShow();
}

// Enters edit mode. Each slot gets a round, clipping overlay with a panel inside that reports taps
// to deleteManagerBtnClicked; then the pencil gives way to the cancel label. Without the captain's
// edit corner nothing happens.
void TeamView::managerDeleteMaskShow() {
    if (!editManagerBtnBackView_) return;
    std::vector<std::shared_ptr<ui::View>> panels;
    for (int i = 0; i < kSlotCount; ++i) {
        const auto& slot = managerImageViews_[i];
        if (!slot) continue;
        auto overlay = ui::make<ui::View>(slot->frame());
        overlay->setClipsToBounds(true);
        overlay->layer().setCornerRadius(kPhoto / 2);
        // The panel starts one full photo height down, outside the clipped overlay, so it is
        // invisible until the animation moves it to y = 0.
        auto panel = ui::make<ui::View>(ui::Rect{0, kPhoto, kPhoto, kPhoto});
        panel->setBackgroundColor(kMaskColor.withAlpha(0.9));
        if (slot->tag() == kFilledSlotTag) {
            panel->addSubview(label({0, 0, kPhoto, kPhoto}, 10, kDeleteTitle, ui::Color::red(),
                                    ui::TextAlignment::Center));
            // The tag carries the slot number counted from 1, since the bare base is taken by the
            // add panel: slot 0 gives base + 1, slot 2 gives base + 3.
            panel->setTag(kEditPanelTagBase + i + 1);
        } else {
            panel->addSubview(picture({0, 0, kPhoto, kPhoto}, kAddManagerPicture));
            panel->setTag(kEditPanelTagBase);
        }
        auto tap = ui::make<ui::TapGestureRecognizer>();
        std::weak_ptr<TeamView> weakSelf = self();
        // The panel owns the recognizer and the recognizer this handler, so a strong panel pointer
        // here would form a cycle and keep the panel alive.
        std::weak_ptr<ui::View> weakPanel = panel;
        tap->addTarget([weakSelf, weakPanel](ui::GestureRecognizer&) {
            auto card = weakSelf.lock();
            auto p = weakPanel.lock();
            if (card && p) card->deleteManagerBtnClicked(*p);
        });
        panel->addGestureRecognizer(tap);
        overlay->addSubview(panel);
        middleTeamInfoBackView_->addSubview(overlay);
        clearBackViews_[i] = overlay;
        panels.push_back(panel);
    }
    // The panels rise into the circles.
    ui::View::animate(kSlideDuration, kSlideDelay, ui::AnimationOptions::CurveEaseInOut, [panels] {
        for (const auto& panel : panels) panel->setFrame({0, 0, kPhoto, kPhoto});
    });

    if (editBtnImgView_) editBtnImgView_->removeFromSuperview();
    editBtnImgView_.reset();
    cancelBtnLabel_ = label({0, 0, 30, 30}, 14, kCancelTitle, ui::Color::red(), ui::TextAlignment::Center);
    editManagerBtnBackView_->addSubview(cancelBtnLabel_);
}

// Leaves edit mode in two stages: the overlays shrink, then the completion handler removes them
// and brings the pencil back. dismissing_ is set first so that a tap on the corner during the
// shrink can't start a second dismissal while cancelBtnLabel_ still exists.
void TeamView::managerDeleteMaskDismiss() {
    dismissing_ = true;
    std::vector<std::shared_ptr<ui::View>> overlays;
    for (const auto& overlay : clearBackViews_)
        if (overlay) overlays.push_back(overlay);
    ui::View::animate(
        kShrinkDuration,
        [overlays] {
            for (const auto& overlay : overlays) overlay->setTransform(ui::AffineTransform::scale(0.01, 0.01));
        },
        [weakSelf = std::weak_ptr<TeamView>(self())](bool) {
            auto card = weakSelf.lock();
            if (!card) return;
            for (auto& overlay : card->clearBackViews_) {
                if (overlay) overlay->removeFromSuperview();
                overlay.reset();
            }
            if (card->cancelBtnLabel_) card->cancelBtnLabel_->removeFromSuperview();
            card->cancelBtnLabel_.reset();
            card->dismissing_ = false;
            if (card->editManagerBtnBackView_) card->putPencil();
        });
}

// The delegate gets 0 for an add panel, or the slot index + 1 for a removal: a tap on the remove
// panel of slot 1 reports 2.
void TeamView::deleteManagerBtnClicked(ui::View& panel) {
    if (auto d = delegate_.lock()) d->managerDeleteBtnClicked(panel.tag() - kEditPanelTagBase);
}

// The photo takes taps even when it shows the placeholder, so a missing leader has to be caught
// here.
void TeamView::capTainClick() {
    const auto* leader = model_ ? model_->leader.get() : nullptr;
    if (!leader) return;
    if (auto d = delegate_.lock()) d->capTainImageViewClick(leader->userId());
}

// Manager taps go out through the same delegate call as captain taps, with the manager's user id.
// The index is checked against model_ as it is now, because the tag dates from when the strip was
// built.
void TeamView::tempUserClick(ui::Button& sender) {
    const int index = sender.tag() - kSlotButtonTagBase;
    if (!model_ || index < 0 || static_cast<std::size_t>(index) >= model_->admins.size()) return;
    const auto& admin = model_->admins[index];
    if (!admin) return;
    if (auto d = delegate_.lock()) d->capTainImageViewClick(admin->userId());
}
