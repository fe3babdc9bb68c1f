#include "kivora/pitch/FindFieldTableViewCell.h"

#include "kivora/common/KRString.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/location/CLocationUtil.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/pitch/FindFieldTableViewCellDelegate.h"
#include "kivora/pitch/PitchDistance.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InterfaceFiles.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableView.h"

namespace {

std::shared_ptr<ui::Label> rowLabel(double size, ui::Color color) {
    auto label = ui::make<ui::Label>();
    label->setFont(widget::helveticaNeue(size));
    label->setTextColor(color);
    return label;
}

}  // namespace

FindFieldTableViewCell::FindFieldTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      name_(rowLabel(17, ui::Color::white())),
      place_(rowLabel(13, ui::Color::rgb(153, 153, 153))),
      price_(rowLabel(14, widget::colors::kAccent)),
      phone_(ui::make<ui::Button>(ui::ButtonType::Custom)),
      collect_(ui::make<ui::Button>(ui::ButtonType::Custom)),
      map_(ui::make<ui::Button>(ui::ButtonType::Custom)) {
    setFrame({0, 0, widget::screenWidth(), kRowHeight});
    setBackgroundColor(widget::colors::kBackground);
    place_->setNumberOfLines(2);
    if (auto* title = phone_->titleLabel()) title->setFont(widget::helveticaNeue(13));
    phone_->setTitleEdgeInsets({0, 6, 0, 0});
    collect_->setImage(ui::Image::named(kCollectImage), ui::ControlState::Normal);
    collect_->setImage(ui::Image::named(kCollectedImage), ui::ControlState::Selected);
    map_->setImage(ui::Image::named(kMapImage), ui::ControlState::Normal);
    for (const auto& v : std::vector<std::shared_ptr<ui::View>>{name_, place_, price_, phone_, collect_, map_})
        contentView().addSubview(v);
}

std::shared_ptr<FindFieldTableViewCell> FindFieldTableViewCell::create() {
    auto cell = ui::make<FindFieldTableViewCell>();
    cell->phone_->addTarget(cell, &FindFieldTableViewCell::pitchPhoneBtnClick, ui::ControlEvents::TouchUpInside);
    cell->collect_->addTarget(cell, &FindFieldTableViewCell::pitchCollectionBtnClick, ui::ControlEvents::TouchUpInside);
    cell->map_->addTarget(cell, &FindFieldTableViewCell::mapBtnClick, ui::ControlEvents::TouchUpInside);
    return cell;
}

std::shared_ptr<FindFieldTableViewCell> FindFieldTableViewCell::cellWithTabelView(ui::TableView& tableView) {
    if (auto cell = std::dynamic_pointer_cast<FindFieldTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
        return cell;
    if (!ui::InterfaceFiles::has(kInterfaceFile))
        ui::InterfaceFiles::registerFile(kInterfaceFile, [](ui::Responder*) {
            return ui::InterfaceFiles::Objects{create()};
        });
    auto cell = ui::InterfaceFiles::loadFirst<FindFieldTableViewCell>(kInterfaceFile);
    if (!cell) cell = create();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setUserInteractionEnabled(true);
    return cell;
}

void FindFieldTableViewCell::setModelPitch(std::shared_ptr<ModelPitch> pitch) {
    modelPitch_ = std::move(pitch);
    setdata();
}

void FindFieldTableViewCell::setdata() {
    static const ModelPitch none;
    const ModelPitch& p = modelPitch_ ? *modelPitch_ : none;
    name_->setText(p.pitchName);
    const auto here = CLocationUtil::sharedInstance().myCurrentLoc();
    place_->setText(pitchDistanceText(p, here ? here->coordinate : kit::Coordinate{0, 0}) + p.location);
    price_->setText(p.priceInfo.empty() ? std::string(kNoPrice) : kPriceFormat + p.priceInfo);
    const bool noPhone = p.contacts.empty();
    phone_->setImage(ui::Image::named(noPhone ? kNoPhoneImage : kPhoneImage), ui::ControlState::Normal);
    phone_->setTitle(noPhone ? kNoPhone : kCall, ui::ControlState::Normal);
    phone_->setTitleColor(noPhone ? kNoPhoneColor : kPhoneColor, ui::ControlState::Normal);
    collect_->setSelected(p.isFavorite);
}

KivoraRequestController& FindFieldTableViewCell::requestVC() {
    if (!requestVC_) requestVC_ = std::make_shared<KivoraRequestController>();
    return *requestVC_;
}

std::string FindFieldTableViewCell::telURL(const std::string& contacts) { return "tel://" + encodeString(contacts); }

void FindFieldTableViewCell::pitchPhoneBtnClick() {
    if (!modelPitch_ || modelPitch_->contacts.empty()) {
        ui::make<ui::AlertView>(kNoPhoneTitle, kNoPhoneMessage, std::weak_ptr<ui::AlertViewDelegate>(),
                                std::string(kCancel))
            ->show();
        return;
    }
    std::weak_ptr<ui::AlertViewDelegate> self =
        std::static_pointer_cast<FindFieldTableViewCell>(shared_from_this());
    ui::make<ui::AlertView>(kConfirmCallTitle, "", self, std::string(kConfirm), std::vector<std::string>{kCancel})
        ->show();
}

void FindFieldTableViewCell::clickedButtonAtIndex(ui::AlertView&, int index) {
    if (index == 0 && modelPitch_ && !modelPitch_->contacts.empty())
        ui::Application::shared().openURL(telURL(modelPitch_->contacts));
}

void FindFieldTableViewCell::pitchCollectionBtnClick() {
    modelUser = ModelUser::shareUser();
    auto owner = delegate.lock();
    if (!modelUser || !modelUser->isLogined()) {
        if (owner) owner->jumpToLogin();
        return;
    }
    if (!modelPitch_) return;
    const bool wasFavourite = collect_->isSelected();
    const std::string answer = wasFavourite ? requestVC().feildCollectionCancel(modelPitch_->pitchId)
                                            : requestVC().collectFeild(modelPitch_->pitchId);
    std::string text = answer;
    if (answer == "0") {
        collect_->setSelected(!wasFavourite);
        modelPitch_->isFavorite = !wasFavourite;
        text = wasFavourite ? kUncollected : kCollected;
    }
    if (auto d = delegate.lock()) d->collectionFieldresult(text);
}

void FindFieldTableViewCell::mapBtnClick() {
    if (auto d = delegate.lock()) d->jumpToMap(modelPitch_);
}

void FindFieldTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = contentView().bounds().width();
    name_->setFrame({15, 14, w - 80, 22});
    place_->setFrame({15, 40, w - 80, 36});
    price_->setFrame({15, 80, w - 80, 20});
    phone_->setFrame({15, 106, 130, 28});
    map_->setFrame({w - 55, 20, 40, 40});
    collect_->setFrame({w - 55, 96, 40, 40});
}
