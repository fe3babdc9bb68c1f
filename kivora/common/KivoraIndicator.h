#pragma once
// A segmented tab strip of N equal items side by side (item i at x = i × width / N, tagged
// 1000 + i) in one of several looks, each made by its own init function. It keeps the selected
// item, recolours items when the selection changes, slides a 2-point selection bar in 0.1 s in
// the looks that have one, and tells its delegate of every tap, a tap on the selected item too.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kivora/common/KRIndicatorProtocol.h"
#include "ui/Color.h"
#include "ui/View.h"

namespace ui {
class Button;
class TapGestureRecognizer;
}  // namespace ui

class KivoraIndicator : public ui::View {
public:
    using Titles = std::vector<std::string>;
    // Missing captions or picture names (arrays shorter than N) show nothing.

    // Plain: white selected caption (RGB(208,2,27) after a tap when there is no tint), bar in the
    // bar colour, else the tint, else RGB(208,2,27).
    static std::shared_ptr<KivoraIndicator> initWithFrame(const ui::Rect& frame, int divide, const Titles& array,
                                                          std::optional<ui::Color> tintcolor,
                                                          std::optional<ui::Color> barColor);
    // Plain with the bar in the tint colour.
    static std::shared_ptr<KivoraIndicator> initWithFrame(const ui::Rect& frame, int divide, const Titles& array,
                                                          std::optional<ui::Color> tincolor);
    // For a navigation bar: the tint is the accent colour.
    static std::shared_ptr<KivoraIndicator> initWithNavigationIndicatorFrame(const ui::Rect& frame, int divide,
                                                                             const Titles& array);
    static std::shared_ptr<KivoraIndicator> initSecondaryIndicatorWithFrame(const ui::Rect& frame, int divide,
                                                                            const Titles& array,
                                                                            std::optional<ui::Color> tincolor);
    // Boxed 26-point tabs without a bar.
    static std::shared_ptr<KivoraIndicator> initFindRankIndicatorWithFrame(const ui::Rect& frame, int divide,
                                                                           const Titles& array,
                                                                           std::optional<ui::Color> tincolor);
    // Tabs with the bar along their upper edge under a 2-point line.
    static std::shared_ptr<KivoraIndicator> initFindRankbottomIndicatorWithFrame(
        const ui::Rect& frame, int divide, const Titles& array, std::optional<ui::Color> tincolor,
        std::optional<ui::Color> barColor);
    // Item views with a picture (tag 101) over a caption (tag 100); selected items show
    // `imgArray`, the others `negativeImgArra`.
    static std::shared_ptr<KivoraIndicator> initTabBarStyleIndicatorWithFrame(
        const ui::Rect& frame, int devide, const Titles& titleArray, const Titles& imgArray,
        const Titles& negativeImgArra, std::optional<ui::Color> tintColor);
    // Item views with a picture over a grey caption, thin separators between; no selection.
    static std::shared_ptr<KivoraIndicator> initImageButtonIndicatorWithFrame(const ui::Rect& frame, int divide,
                                                                              const Titles& titleArray,
                                                                              const Titles& imgArray);

    // Act exactly as a tap on item `index`; nothing happens when there is no such item.
    void highLightIndicatorAtIndex(int index);
    void highLightFindIndicatorAtIndex(int index);
    void highLightTabBarStyleIndicatorAtindex(int index);
    // Gives the buttons among the subviews, in order, the next captions of `titles`.
    void changeTitle(const Titles& titles);
    // Slide the bar (below the items / along their top) to item `index`, creating it at first.
    void showIndecator(int index);
    void showUpIndecator(int index);

    std::shared_ptr<KRIndicatorProtocol> KRIndecatorDelegate() const { return delegate_.lock(); }
    void setKRIndecatorDelegate(std::weak_ptr<KRIndicatorProtocol> delegate) { delegate_ = std::move(delegate); }

    int index() const { return index_; }
    int devide() const { return devide_; }
    double totalWidth() const { return totalWidth_; }
    double totalHeight() const { return totalHeight_; }
    ui::View* indexView() const { return indexView_.get(); }
    // The selected item: a button in the button looks, a view in the tab-bar look, else nullptr.
    ui::View* selectedItem() const;
    const Titles& titles() const { return titles_; }

    // Tap handlers, one per look.
    void indecatorClicked(ui::Button& sender);
    void secondaryIndicatorClicked(ui::Button& sender);
    void findindecatorClicked(ui::Button& sender);
    void findBottomindecatorClicked(ui::Button& sender);
    void tabBarTapGestureRecognize(ui::TapGestureRecognizer& recognizer);
    void tabBarStyleINdicatorClicked(ui::View& item);
    void imageStyleIndicatorClickd(ui::TapGestureRecognizer& recognizer);

    static constexpr int kTagBase = 1000;
    static constexpr int kCaptionTag = 100;
    static constexpr int kPictureTag = 101;
    static constexpr double kBarHeight = 2;
    static constexpr double kBarDuration = 0.1;

    // Use the init functions; a bare strip has no items.
    explicit KivoraIndicator(const ui::Rect& frame);

private:
    enum class ButtonLook { Plain, Secondary, FindRank, FindRankBottom };
    using Handler = void (KivoraIndicator::*)(ui::Button&);

    double itemWidth() const { return totalWidth_ / devide_; }
    ui::Rect itemFrame(int i, double height) const;
    std::string titleAt(int i) const;
    void setUpButtons(ButtonLook look, double height, Handler handler);
    void setUpTabBarStyleIndicatorButtons();
    void setUpImageIndicatorViews();
    static std::shared_ptr<KivoraIndicator> makeStrip(const ui::Rect& frame, int divide, const Titles& titles,
                                                      std::optional<ui::Color> tint, std::optional<ui::Color> bar);
    void showBar(int index, double y);
    void moveBarTo(ui::View& item);
    void reuseMethod(ui::Button& sender);
    void reuseFindMethod(ui::Button& sender);
    void tabBarStyleIndicatorReuseMethod(ui::View& item);
    ui::Button* buttonWithTag(int tag);

    int index_ = 0;
    int devide_ = 0;
    double totalWidth_ = 0;
    double totalHeight_ = 0;
    std::shared_ptr<ui::View> indexView_;
    std::weak_ptr<ui::Button> tmpBtn_;
    std::weak_ptr<ui::View> tmpBtnView_;
    Titles titles_;
    Titles imgArray_;
    Titles negativeImgArray_;
    std::optional<ui::Color> tintColor_;
    std::optional<ui::Color> barColor_;
    std::weak_ptr<KRIndicatorProtocol> delegate_;
    double barY_ = 38;
};
