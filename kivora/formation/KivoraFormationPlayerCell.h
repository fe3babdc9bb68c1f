#pragma once
// One bench entry of the formation board: the player's round avatar over the name. Each avatar it
// downloads goes into the shared memory image store, where the pitch markers find it.
#include <memory>

#include "ui/CollectionViewCell.h"

class KRFormationPlayerModel;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

class KivoraFormationPlayerCell : public ui::CollectionViewCell {
public:
    using ui::CollectionViewCell::CollectionViewCell;
    static std::shared_ptr<KivoraFormationPlayerCell> initWithUserModel(std::shared_ptr<KRFormationPlayerModel> user);

    void setUpPlayerCellView(std::shared_ptr<KRFormationPlayerModel> user);
    void setUpHilightCellView(std::shared_ptr<KRFormationPlayerModel> user);
    // Builds the parts still missing (the avatar, the name) and resets the plain look.
    void setUpPlayerCellView();
    void hilightUserCell();
    // A fresh avatar in the cell's own place, after a move lifted the old one out.
    void setUpHeadImageView();

    const std::shared_ptr<ui::ImageView>& playerHeadImageView() const { return playerHeadImageView_; }
    void clearPlayerHeadImageView() { playerHeadImageView_.reset(); }
    const std::shared_ptr<KRFormationPlayerModel>& user() const { return user_; }
    ui::Label* playerNameLabel() const { return playerNameLabel_.get(); }
    bool highLighted() const { return highLighted_; }
    // The avatar's frame in the content view.
    ui::Rect headFrame() const;

    static constexpr const char* kPlaceholder = "bg－icon－nil";

private:
    std::shared_ptr<ui::Label> playerNameLabel_;
    std::shared_ptr<ui::View> backView_;
    bool highLighted_ = false;
    std::shared_ptr<ui::ImageView> playerHeadImageView_;
    std::shared_ptr<KRFormationPlayerModel> user_;
};
