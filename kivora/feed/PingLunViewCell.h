#pragma once
// A comment in the photo post page: the writer's avatar (a tap tells the owner), name, text and
// time "MM-dd HH:mm:ss" in the device zone. Built by the interface file "PingLunViewCell".
#include <memory>

#include "ui/TableViewCell.h"

class ModelTweetComment;
namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
}  // namespace ui

class PingLunViewCelldelegelt {
public:
    virtual ~PingLunViewCelldelegelt() = default;
    virtual void getmessage(const std::shared_ptr<ModelTweetComment>& comment) = 0;
};

class PingLunViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kInterfaceFile = "PingLunViewCell";
    static constexpr double kHeight = 50;
    static constexpr const char* kTimeFormat = "MM-dd HH:mm:ss";

    static void registerOn(ui::TableView& table);
    static std::shared_ptr<PingLunViewCell> fromInterfaceFile();
    using ui::TableViewCell::TableViewCell;

    std::shared_ptr<ModelTweetComment> model;
    std::weak_ptr<PingLunViewCelldelegelt> deleget;
    std::shared_ptr<ui::ImageView> iconimage;
    std::shared_ptr<ui::Button> iconButton;
    std::shared_ptr<ui::Label> namestring, saystring, time;

    void cellGetMessage(const std::shared_ptr<ModelTweetComment>& comment);
    void iconclic();
    void prepareForReuse() override;

private:
    void build();
};
