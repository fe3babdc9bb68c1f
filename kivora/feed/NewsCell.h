#pragma once
// The feed row of one post: author, text, the match teams when the post is about a match, up to
// nine thumbnails, and the praise button with its count, which the row keeps up to date itself.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kivora/base/BaseTableViewCell.h"
#include "kivora/feed/NewsListCellDelegate.h"

namespace ui {
class Button;
class Color;
class Label;
}  // namespace ui
class NewsFrame;

class NewsCell : public BaseTableViewCell {
public:
    // The list row; memberType 1 is the plain list layout.
    static std::shared_ptr<NewsCell> initListTableCellWithStyle(ui::TableViewCellStyle style,
                                                                const std::string& reuseIdentifier,
                                                                std::shared_ptr<NewsFrame> userModel,
                                                                std::int32_t memberType);
    NewsCell(ui::TableViewCellStyle style, std::string reuseIdentifier, std::shared_ptr<NewsFrame> frame,
             std::int32_t memberType);

    void setDelegate(std::weak_ptr<NewsListCellDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<NewsFrame>& frameModel() const { return frame_; }
    std::int32_t memberType() const { return memberType_; }

    // Thumbnails are tagged from 100 with one photo row, 200 with two, 300 with three.
    static int thumbnailTagBase(int imageCount);
    static constexpr int kMaxThumbnails = 9;
    static const ui::Color& praisedColor();
    static const ui::Color& unpraisedColor();

    // Parts of the row, for the owner and tests; the team buttons exist only for a match post.
    ui::Button* iconButton() const { return icon_.get(); }
    ui::Label* nameLabel() const { return name_.get(); }
    ui::Label* contentLabel() const { return content_.get(); }
    ui::Button* teamAButton() const { return teamA_.get(); }
    ui::Button* teamBButton() const { return teamB_.get(); }
    ui::Button* praiseButton() const { return praise_.get(); }
    const std::vector<std::shared_ptr<ui::View>>& thumbnails() const { return thumbs_; }

private:
    void build();
    void buildMatchStrip(double y, double s, double width);
    double buildThumbnails(double y, double s, double width);
    void updatePraise();
    void iconTapped();
    void teamATapped();
    void teamBTapped();
    void praiseTapped();
    void thumbnailTapped(ui::View* thumb);

    std::shared_ptr<NewsFrame> frame_;
    std::int32_t memberType_ = 1;
    std::weak_ptr<NewsListCellDelegate> delegate_;
    std::shared_ptr<ui::Button> icon_;
    std::shared_ptr<ui::Label> name_, time_, content_;
    std::shared_ptr<ui::Button> teamA_, teamB_;
    std::shared_ptr<ui::Button> praise_;
    std::vector<std::shared_ptr<ui::View>> thumbs_;
};
