#pragma once
// The picked photos full screen, one page each, titled with the page number and the total; any
// tap closes it. Pushed by the post form (its own list, at the tapped photo) and by the photo
// picker (the ticked photos, or one photo). Pages show each entry's full-screen picture, fitted
// to the width: a wide one centred, a tall one from the top.
#include <memory>
#include <vector>

#include "kivora/base/BaseViewController.h"
#include "kivora/feed/PhotoEntry.h"
#include "ui/ScrollView.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class showImageViewController : public BaseViewController, public ui::ScrollViewDelegate {
public:
    static constexpr ui::Color kBarBackground = ui::Color::rgb(30, 30, 30, 0.8);

    void setImageData(std::vector<std::shared_ptr<PhotoEntry>> entries) { imageData_ = std::move(entries); }
    void setIndex(int index) { index_ = index; }
    const std::vector<std::shared_ptr<PhotoEntry>>& imageData() const { return imageData_; }

    // The frame of a page's picture of size `picture` in a view of size `view`.
    static ui::Rect pageFrame(ui::Size picture, ui::Size view);

    void viewDidLoad() override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void touchesBegan(const ui::Touches& touches, const ui::Event& event) override;

    ui::Label* numLabel() const { return numLabel_.get(); }
    ui::ScrollView* scrollView() const { return scrollView_.get(); }
    const std::vector<std::shared_ptr<ui::ImageView>>& pages() const { return pages_; }

private:
    void buildPages();
    void showPage(int page);
    void close();

    std::vector<std::shared_ptr<PhotoEntry>> imageData_;
    int index_ = 0;
    int totlaImageNum_ = 0;
    std::shared_ptr<ui::Label> numLabel_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::vector<std::shared_ptr<ui::ImageView>> pages_;
};
