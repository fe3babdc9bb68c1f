#include "kivora/match/KivoraRecordScoreViewController.h"

#include "base/Dispatch.h"
#include "base/NotificationCenter.h"
#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/net/KivoraRequestController.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

namespace {

constexpr ui::Color kSkyBlue = ui::Color::rgb(108, 204, 230);
constexpr ui::Color kWarningGrey = ui::Color::rgb(199, 199, 199);

double columnWidth() { return (ui::Screen::main().bounds().width() - 100) / 5; }

}  // namespace

KivoraRecordScoreViewController::KivoraRecordScoreViewController() {
    for (int i = 0; i <= kHighestScore; ++i) titleArray_.push_back(std::to_string(i));
}

void KivoraRecordScoreViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    setUpTeams();
    setUpPickers();
    setUpWarning();
    setUpDoneButton();
}

void KivoraRecordScoreViewController::viewWillAppear(bool) { kit::Services::analytics().beginPage(kAnalyticsPage); }
void KivoraRecordScoreViewController::viewWillDisappear(bool) { kit::Services::analytics().endPage(kAnalyticsPage); }

void KivoraRecordScoreViewController::setUpTeams() {
    const ui::Rect s = ui::Screen::main().bounds();
    const double y = s.height() / 4 - 25;
    const auto logo = [&](double x, const std::shared_ptr<ModelTeam>& team) {
        auto v = ui::make<ui::ImageView>(ui::Rect{x, y, 50, 50});
        v->layer().setCornerRadius(5);
        v->setClipsToBounds(true);
        setImageWithURLString(*v, team ? std::optional(team->teamImage) : std::nullopt,
                              ui::Image::named(kTeamPlaceholder));
        view()->addSubview(v);
        return v;
    };
    teamALogo_ = logo(50, model ? model->teamTeamAInstance : nullptr);
    teamBLogo_ = logo(s.width() - 100, model ? model->teamTeamBInstance : nullptr);
}

void KivoraRecordScoreViewController::setUpPickers() {
    const ui::Rect s = ui::Screen::main().bounds();
    const double w = columnWidth();
    auto self = std::static_pointer_cast<KivoraRecordScoreViewController>(shared_from_this());
    const auto picker = [&](double x) {
        auto p = ui::make<ui::PickerView>(ui::Rect{x, 0, w, s.height() / 2});
        p->setShowsSelectionIndicator(false);
        p->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(self));
        p->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(self));
        view()->addSubview(p);
        return p;
    };
    teamAPicker_ = picker(110);
    teamBPicker_ = picker(s.width() - 110 - w);
    auto dash = ui::make<ui::View>(ui::Rect{s.width() / 2 - 10, s.height() / 4 - 2.5, 20, 5});
    dash->setBackgroundColor(kSkyBlue);
    view()->addSubview(dash);
}

void KivoraRecordScoreViewController::setUpWarning() {
    const ui::Rect s = ui::Screen::main().bounds();
    auto label = ui::make<ui::Label>();
    label->setText(kWarning);
    label->setFont(widget::helveticaNeue(13));
    label->setTextColor(kWarningGrey);
    label->sizeToFit();
    const double w = label->frame().width(), h = label->frame().height();
    label->setFrame({s.width() / 2 - w / 2, s.height() / 2 - h / 2, w, h});
    view()->addSubview(label);
    const double side = s.width() / 2 - w / 2 - 10;
    for (double x : {0.0, s.width() / 2 + w / 2 + 10}) {
        auto rule = ui::make<ui::View>(ui::Rect{x, s.height() / 2 - 0.25, side, 0.5});
        rule->setBackgroundColor(widget::colors::kSecondary);
        view()->addSubview(rule);
    }
}

void KivoraRecordScoreViewController::setUpDoneButton() {
    const ui::Rect s = ui::Screen::main().bounds();
    doneButton_ = ui::make<ui::Button>(ui::ButtonType::Custom);
    doneButton_->setFrame({30, s.height() / 2 + 20, s.width() - 60, 36});
    doneButton_->setBackgroundColor(kSkyBlue);
    doneButton_->layer().setCornerRadius(5);
    doneButton_->setTitle(std::string(kDoneTitle), ui::ControlState::Normal);
    doneButton_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    std::weak_ptr<KivoraRecordScoreViewController> weak =
        std::static_pointer_cast<KivoraRecordScoreViewController>(shared_from_this());
    doneButton_->addTarget(
        [weak](ui::Control&) {
            if (auto s = weak.lock()) s->submit();
        },
        ui::ControlEvents::TouchUpInside);
    view()->addSubview(doneButton_);
}

int KivoraRecordScoreViewController::numberOfRowsInComponent(ui::PickerView&, int) {
    return static_cast<int>(titleArray_.size());
}

std::optional<double> KivoraRecordScoreViewController::rowHeightForComponent(ui::PickerView&, int) { return kRowHeight; }

std::optional<double> KivoraRecordScoreViewController::widthForComponent(ui::PickerView&, int) { return columnWidth(); }

std::shared_ptr<ui::View> KivoraRecordScoreViewController::viewForRow(ui::PickerView&, int row, int,
                                                                      std::shared_ptr<ui::View> reusing) {
    auto label = std::dynamic_pointer_cast<ui::Label>(reusing);
    if (!label) {
        label = ui::make<ui::Label>(ui::Rect{0, 0, columnWidth(), kRowHeight});
        label->setFont(widget::helveticaNeue(32));
        label->setTextColor(ui::Color::white());
        label->setTextAlignment(ui::TextAlignment::Center);
    }
    label->setText(row >= 0 && static_cast<std::size_t>(row) < titleArray_.size() ? titleArray_[row] : "");
    return label;
}

void KivoraRecordScoreViewController::didSelectRow(ui::PickerView& picker, int row, int) {
    if (&picker == teamAPicker_.get()) teamAScore_ = row;
    else if (&picker == teamBPicker_.get()) teamBScore_ = row;
}

void KivoraRecordScoreViewController::submit() {
    if (!model) return;
    progressHud_ = std::make_shared<KivoraProgressHud>();
    requestController_ = std::make_shared<KivoraRequestController>();
    view()->addSubview(progressHud_);
    auto controller = requestController_;
    const std::int64_t matchId = model->matchId;
    const std::int64_t a = teamAScore_, b = teamBScore_;
    auto result = std::make_shared<std::string>();
    std::weak_ptr<KivoraRecordScoreViewController> weak =
        std::static_pointer_cast<KivoraRecordScoreViewController>(shared_from_this());
    progressHud_->showAnimated(
        true, [controller, matchId, a, b, result] { *result = controller->recordMatchScoreWithTeamId(matchId, a, b); },
        [weak, result] {
            if (auto s = weak.lock()) s->submitted(*result);
        });
}

void KivoraRecordScoreViewController::submitted(const std::string& result) {
    serverResult_ = result;
    if (progressHud_) progressHud_->removeFromSuperview();
    if (result != "0") {
        KivoraProgressHud::showProgressPaneWithString(result, *view());
        return;
    }
    KivoraProgressHud::showProgressPaneWithString(kSuccess, *view());
    model->teamAStatus = 1;
    model->teamAScore = teamAScore_;
    model->teamBScore = teamBScore_;
    base::NotificationCenter::defaultCenter().post(kivora::notification::kScoreUpdated, model);
    std::weak_ptr<KivoraRecordScoreViewController> weak =
        std::static_pointer_cast<KivoraRecordScoreViewController>(shared_from_this());
    base::dispatch::after(kCloseDelay, [weak] {
        auto s = weak.lock();
        if (!s) return;
        // Not when the user has already gone back: the pop would take another screen.
        auto* nav = s->navigationController();
        if (nav && nav->topViewController() == s.get()) nav->popViewController(true);
    });
}
