#pragma once
// The section header of the find page of teams and players: the recommended title with a more
// link (type 0), the nearby title (type 1), or a single centred link with tighter, rounded content
// (any other type). `isTEAM` picks the wording and is set before the type. Taps go to the delegate.
// Main thread only.
#include <memory>
#include <string>

#include "kivora/team/TeamSectionHeadTableViewCellDelegate.h"
#include "ui/TableViewCell.h"

namespace ui {
class Label;
class View;
}  // namespace ui

class TeamSectionHeadTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kInterfaceFile = "TeamSectionHeadTableViewCell";
    static constexpr const char* kMoreText = "更多";
    static constexpr const char* kMiddleText = "点击加载更多";
    static constexpr double kHeight = 50;
    // The content's margins as the interface file lays them out, and for a centred-link header.
    static constexpr double kLeft = 0, kTop = 10, kRight = 0;
    static constexpr double kTightSide = 5, kTopLowered = 5, kTightRadius = 5;

    struct Margins {
        double left, top, right;
        bool operator==(const Margins&) const = default;
    };

    TeamSectionHeadTableViewCell();
    ~TeamSectionHeadTableViewCell() override;

    // The first object of the interface file (registered on first use).
    static std::shared_ptr<TeamSectionHeadTableViewCell> loadFromInterfaceFile();

    bool isTEAM() const { return isTEAM_; }
    void setIsTEAM(bool isTEAM) { isTEAM_ = isTEAM; }
    // Configures the header; the value is not kept.
    void setSectionType(int type);
    // A bare strip: no title, no links, no rule (over search results, too low for a title).
    void showAsStrip();
    // Puts the text into the centred link; not kept.
    void setNoticeStr(const std::string& text);
    std::shared_ptr<TeamSectionHeadTableViewCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TeamSectionHeadTableViewCellDelegate> delegate) { delegate_ = std::move(delegate); }

    void jumpClick();
    void middleClick();
    void layoutSubviews() override;

    const Margins& margins() const { return margins_; }
    ui::Label* nameLabel() const { return nameLabel_.get(); }
    ui::Label* moreLabel() const { return moreLabel_.get(); }
    ui::Label* middleLabel() const { return middleLabel_.get(); }
    ui::View* backView() const { return backView_.get(); }
    ui::View* linView() const { return linView_.get(); }

private:
    void build();

    bool isTEAM_ = false;
    Margins margins_{kLeft, kTop, kRight};
    std::weak_ptr<TeamSectionHeadTableViewCellDelegate> delegate_;
    std::shared_ptr<ui::Label> nameLabel_, moreLabel_, middleLabel_;
    std::shared_ptr<ui::View> backView_, linView_;
};
