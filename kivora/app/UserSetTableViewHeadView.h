#pragma once
// The top of the settings list: the user's picture and name; a tap goes to the owner.
#include <memory>

#include "ui/View.h"

class WrapperAdvanceUser;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

class UserSetTableViewHeadViewDlegate {
public:
    virtual ~UserSetTableViewHeadViewDlegate() = default;
    virtual void headViewClick() {}
};

class UserSetTableViewHeadView : public ui::View {
public:
    static constexpr const char* kInterfaceFile = "UserSetTableViewHeadViewX";
    static constexpr double kHeight = 145;
    static constexpr const char* kPlaceholderImage = "icon_empty_team";

    UserSetTableViewHeadView();
    // Loaded from the interface file, `owner` being the screen that shows it.
    static std::shared_ptr<UserSetTableViewHeadView> load(ui::Responder* owner);

    ui::View& headBackVeiw() const { return *headBackVeiw_; }
    ui::ImageView& iconImgageView() const { return *iconImgageView_; }
    ui::Label& userDetailLable() const { return *userDetailLable_; }
    ui::Label& userNameLabel() const { return *userNameLabel_; }

    const std::shared_ptr<WrapperAdvanceUser>& userModel() const { return userModel_; }
    // Stores the record and fills the view from its user; a tap on the view then reaches dlegate.
    void setUserModel(std::shared_ptr<WrapperAdvanceUser> model);
    void headBackViewClick();

    std::weak_ptr<UserSetTableViewHeadViewDlegate> dlegate;

    void layoutSubviews() override;

private:
    std::shared_ptr<WrapperAdvanceUser> userModel_;
    std::shared_ptr<ui::View> headBackVeiw_;
    std::shared_ptr<ui::ImageView> iconImgageView_;
    std::shared_ptr<ui::Label> userDetailLable_;
    std::shared_ptr<ui::Label> userNameLabel_;
    bool tapInstalled_ = false;
};
