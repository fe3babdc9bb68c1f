#pragma once
// A two-button bar that switches a page between its detail view and its album view. It comes only
// from its interface file, drawn for a 398-point-wide screen and rescaled at load; it styles the
// buttons' selected state and forwards the taps. Which button is selected is its owner's choice.
#include <memory>
#include <vector>

#include "kivora/common/BaseViewFromXib.h"
#include "kivora/player/MenuViewDelegate.h"

namespace ui {
class Button;
}

class MenuView : public BaseViewFromXib {
public:
    static constexpr const char* kInterfaceFile = "MenuView";
    static constexpr const char* kDetailSelectedImage = "icon－XiangQing－XinXI.png";
    static constexpr const char* kAlbumSelectedImage = "icon－XiangQing－XiangCe.png";
    static constexpr const char* kDetailTitle = "信息";
    static constexpr const char* kAlbumTitle = "相册";
    static constexpr double kDesignWidth = 398;
    static constexpr double kDesignHeight = 40;

    // The interface file's bar (its layout registered on first use), after awakeFromNib.
    static std::shared_ptr<MenuView> loadFromInterfaceFile();

    std::weak_ptr<ui::Button> btn1;  // detail
    std::weak_ptr<ui::Button> btn2;  // album
    // The views rescaled at load.
    std::vector<std::shared_ptr<ui::View>> autuLyaout;
    std::weak_ptr<MenuViewDelegate> delegate;

    void awakeFromNib();
    void detailClick();
    void showClick();

private:
    void buildInterfaceFileViews();
};
