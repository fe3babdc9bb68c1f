#pragma once
// The view that marks one annotation on a map: an image (or whatever subviews it is given) centred
// on the annotation's point plus its offset, and, while selected, a callout above it: the view
// set as its callout, else the annotation's title and subtitle in a small box.
#include <memory>
#include <string>

#include "ui/View.h"

namespace ui {
class Image;
class Label;
}  // namespace ui

namespace kit {

class Annotation;
class MapView;

class AnnotationView : public ui::View {
public:
    AnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier);
    ~AnnotationView() override;

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<Annotation>& annotation() const { return annotation_; }
    void setAnnotation(std::shared_ptr<Annotation> annotation);

    // The view takes the image's size.
    const std::shared_ptr<ui::Image>& image() const { return image_; }
    void setImage(std::shared_ptr<ui::Image> image);
    // Moves the view's centre from the annotation's point (points; negative is up and left).
    ui::Point centerOffset() const { return centerOffset_; }
    void setCenterOffset(ui::Point offset);

    bool canShowCallout() const { return canShowCallout_; }
    void setCanShowCallout(bool can) { canShowCallout_ = can; }
    // Replaces the default callout; shown centred above the view, moved by calloutOffset.
    const std::shared_ptr<ui::View>& calloutView() const { return customCallout_; }
    void setCalloutView(std::shared_ptr<ui::View> view);
    ui::Point calloutOffset() const { return calloutOffset_; }
    void setCalloutOffset(ui::Point offset);
    // The callout on show, or nullptr.
    ui::View* visibleCallout() const;

    bool isSelected() const { return selected_; }
    // Shows or hides the callout; the map calls it when it selects the annotation.
    void setSelected(bool selected);

    // Lets the map tell this view's tap apart; set by the map that shows it.
    void setMap(MapView* map) { map_ = map; }

    // The callout reaches beyond the view's bounds and still takes its taps.
    ui::View* hitTest(ui::Point p) override;
    void touchesBegan(const ui::Touches& touches, const ui::Event& event) override;
    void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;
    void layoutSubviews() override;

    // Resets what a reused view shows, before it is handed out again.
    virtual void prepareForReuse();

    static constexpr double kCalloutGap = 4;

private:
    void updateCallout();
    std::shared_ptr<ui::View> makeDefaultCallout() const;

    std::shared_ptr<Annotation> annotation_;
    std::string reuseIdentifier_;
    std::shared_ptr<ui::Image> image_;
    ui::Point centerOffset_;
    ui::Point calloutOffset_;
    bool canShowCallout_ = false;
    bool selected_ = false;
    std::shared_ptr<ui::View> customCallout_;
    std::shared_ptr<ui::View> shownCallout_;
    MapView* map_ = nullptr;
};

// The map's default marker: a pin, which may drop in when added.
class PinAnnotationView : public AnnotationView {
public:
    PinAnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier);
    bool animatesDrop() const { return animatesDrop_; }
    void setAnimatesDrop(bool drops) { animatesDrop_ = drops; }

private:
    bool animatesDrop_ = false;
};

}  // namespace kit
