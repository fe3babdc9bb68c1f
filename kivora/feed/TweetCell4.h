#pragma once
// A photo post in the photo circle's followed list: avatar, name, picture, text, counts and a
// share button; avatar, picture and share tell the owner. Built by the interface file "TweetCell4".
#include <memory>

#include "ui/TableViewCell.h"

class ModelAdvanceTweet;
namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
class View;
}  // namespace ui

class TweetCell4deleget {
public:
    virtual ~TweetCell4deleget() = default;
    virtual void iconnameclick(const std::shared_ptr<ModelAdvanceTweet>& tweet) = 0;
    virtual void picturebigclick(const std::shared_ptr<ModelAdvanceTweet>& tweet) = 0;
    virtual void share(const std::shared_ptr<ModelAdvanceTweet>& tweet) = 0;
};

class TweetCell4 : public ui::TableViewCell {
public:
    static constexpr const char* kInterfaceFile = "TweetCell4";
    static constexpr double kHeight = 420;
    static constexpr const char* kShareTitle = "分享";

    // Registers the layout once and registers it on `table` under its own name.
    static void registerOn(ui::TableView& table);
    static std::shared_ptr<TweetCell4> fromInterfaceFile();

    using ui::TableViewCell::TableViewCell;

    std::shared_ptr<ModelAdvanceTweet> model;
    std::weak_ptr<TweetCell4deleget> deleget;

    std::shared_ptr<ui::ImageView> iconimage, pictureimage, zanIcon, commentsIcon;
    std::shared_ptr<ui::Label> name, miaoshuwenzi, zandegeshu, pinglungeshu;
    std::shared_ptr<ui::View> fengexian;
    std::shared_ptr<ui::Button> iconButton, pictureButton, shareButton;

    void getmessagefromtableview(const std::shared_ptr<ModelAdvanceTweet>& tweet);
    void iconclick();
    void picturenclick();
    void sharyovexor();

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void build();
};
