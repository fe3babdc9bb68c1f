#pragma once
// The feed row of one post as a dark card: author, area and main team; the match strip when the
// post is about a match; the text; the thumbnails in rows of three; comment and praise counts and
// the post's age. The row lays itself out once, from its frame; only the praise toggle changes it
// later, and it writes the new state into the shared post so a row built again shows it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Value.h"
#include "kivora/base/BaseTableViewCell.h"
#include "kivora/feed/NewsListCellDelegate.h"

namespace ui {
class Button;
class Color;
class ImageView;
class Label;
}  // namespace ui
class NewsFrame;

class NewsCell : public BaseTableViewCell {
public:
    // The list row; every owner passes memberType 1, which changes nothing.
    static std::shared_ptr<NewsCell> initListTableCellWithStyle(ui::TableViewCellStyle style,
                                                                const std::string& reuseIdentifier,
                                                                std::shared_ptr<NewsFrame> userModel,
                                                                std::int32_t memberType);
    NewsCell(ui::TableViewCellStyle style, std::string reuseIdentifier, std::shared_ptr<NewsFrame> frame,
             std::int32_t memberType);

    void setDelegate(std::weak_ptr<NewsListCellDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<NewsFrame>& frameModel() const { return frame_; }
    std::int32_t memberType() const { return memberType_; }

    // Thumbnails are tagged 100 × photo rows + index: from 100 with one row, 200 with two, 300 with three.
    static int thumbnailTagBase(int imageCount);
    // The photo index of a thumbnail's tag: 100..199 less 100, 200..299 less 200, any other less 300.
    static int photoIndexForTag(int tag);
    // Grid place of photo k: three columns, row after row. The grid shows as many photos as its
    // rows hold (nine at most); the photo browser opened from it shows them all.
    static int gridRow(int k);
    static int gridColumn(int k);
    // The age shown for a server time: the tweet date text, "刚刚" in place of "0 分钟前".
    static std::string ageText(const std::string& createTime, base::Date now);

    static constexpr const char* kAuthorPlaceholder = "icon_empty_team";
    static constexpr const char* kBadgePlaceholder = "icon_team_nil";
    static constexpr const char* kPhotoPlaceholder = "news-waiting";
    static constexpr const char* kUnknownTeam = "待定";
    static constexpr const char* kVersus = "VS";
    static constexpr const char* kJustNow = "刚刚";
    static constexpr const char* kZeroMinutes = "0 分钟前";
    static constexpr const char* kThumbnailSuffix = "_200";
    static const ui::Color& praisedColor();
    static const ui::Color& unpraisedColor();
    static const ui::Color& dissolvedColor();

    // Parts of the row, for owners and tests; the match parts exist only for a match post, the
    // grid only with photos.
    ui::View* card() const { return bgView_.get(); }
    ui::View* header() const { return upView_.get(); }
    ui::Button* iconButton() const { return iconButton_.get(); }
    ui::Label* nameLabel() const { return nameLabel_.get(); }
    ui::Label* locationLabel() const { return locationLabel_.get(); }
    ui::Label* teamLabel() const { return teamLabel_.get(); }
    ui::View* matchView() const { return matchView_.get(); }
    ui::ImageView* teamAView() const { return AteamView_.get(); }
    ui::ImageView* teamBView() const { return BteamView_.get(); }
    ui::Label* teamANameLabel() const { return AteamNameLabel_.get(); }
    ui::Label* teamBNameLabel() const { return BteamNameLabel_.get(); }
    ui::Label* scoreLabel() const { return scoreLabel_.get(); }
    ui::Label* contentLabel() const { return contentLabel_.get(); }
    ui::View* imageBgView() const { return ImageBgView_.get(); }
    ui::Label* timeLabel() const { return timeLabel_.get(); }
    ui::Button* commentButton() const { return commentButton_.get(); }
    ui::Label* commentLabel() const { return commentLabel_.get(); }
    ui::Button* praiseButton() const { return priseButton_.get(); }
    ui::Label* praiseLabel() const { return priselabel_.get(); }
    // The thumbnails in photo order (photoFramArray).
    const std::vector<std::shared_ptr<ui::View>>& thumbnails() const { return photoFramArray_; }

private:
    void setupTopView();
    void buildHeader(double s, double cardWidth);
    void buildMatchStrip(double s, double cardWidth);
    double buildContent(double s, double cardWidth);
    void buildThumbnails(double y, double s, double cardWidth);
    void buildFooter(double s, double cardWidth, double cardHeight);
    void showPraise();
    void iconTapped();
    void teamATapped();
    void teamBTapped();
    void priseButtonClicked();
    void thumbnailTapped(ui::View* thumb);
    void onTap(ui::View& view, void (NewsCell::*action)());

    std::shared_ptr<NewsFrame> frame_;
    std::int32_t memberType_ = 1;
    std::weak_ptr<NewsListCellDelegate> delegate_;
    std::shared_ptr<ui::View> bgView_, upView_, matchView_, ImageBgView_;
    std::shared_ptr<ui::Button> iconButton_, commentButton_, priseButton_;
    std::shared_ptr<ui::Label> nameLabel_, locationLabel_, teamLabel_;
    std::shared_ptr<ui::ImageView> AteamView_, BteamView_;
    std::shared_ptr<ui::Label> AteamNameLabel_, BteamNameLabel_, scoreLabel_, contentLabel_, timeLabel_;
    std::shared_ptr<ui::Label> commentLabel_, priselabel_;
    std::vector<std::shared_ptr<ui::View>> photoFramArray_;
};
