#pragma once
// Looks over a laid-out view tree the way a reviewer looks at its picture and lists what reads as
// a layout fault: text cut without an ellipsis or running out of its container, visible labels
// over each other, pictures blown up or squashed, views past the screen's edge, text that hardly
// stands out from its ground. It knows views only, nothing of what they show.
#include <string>
#include <vector>

#include "ui/Geometry.h"
#include "ui/View.h"

namespace ui {
class Label;
}

namespace uitest {

struct LayoutFinding {
    enum class Kind { Cut, OutsideSuperview, Overlap, ScaledUp, OutOfAspect, OffScreen, LowContrast };
    Kind kind;
    std::string viewClass;  // "ui::Label", or the button's class with ".title" for its title
    std::string text;       // what the view shows; an image's name; both texts for an overlap
    ui::Rect frame;         // in the screen's coordinates
    std::string detail;     // the measure that tripped the check

    static const char* kindName(Kind kind);
    // One line: kind, class, quoted text, frame and detail.
    std::string describe() const;
};

class LayoutCheck {
public:
    // Limits past which a finding is reported.
    static constexpr double kMaxUpscale = 1.5;
    static constexpr double kMaxAspectError = 0.05;
    static constexpr double kMinContrast = 2.0;
    // Overlaps and overhangs smaller than this (points) are antialiasing, not layout.
    static constexpr double kSlack = 1.0;

    // `screen` is the visible area in the roots' coordinates; `scale` the pixels per point the
    // picture is drawn at.
    LayoutCheck(ui::Rect screen, double scale);

    // Adds the views of one tree whose root's bounds sit at `origin` on the screen. Trees added
    // later are drawn over earlier ones (the windows of a screen, back to front).
    void add(ui::View& root, ui::Point origin = {});
    // Everything found over the trees added so far.
    std::vector<LayoutFinding> findings() const;

    // The application's visible windows on the main screen.
    static std::vector<LayoutFinding> checkScreen();
    // One tree drawn on its own, its bounds being the screen.
    static std::vector<LayoutFinding> checkView(ui::View& root, double scale);

private:
    struct Drawn;
    struct Text;
    // A finding kept until the whole screen is known: what is drawn later may hide it.
    struct Pending {
        LayoutFinding finding;
        ui::Rect shown;
        std::size_t order;
    };
    // What the clipping views above a view leave of the screen: all of them, and those that are not
    // scroll views.
    struct Clip {
        ui::Rect all, frames;
    };
    void visit(ui::View& view, ui::View& root, ui::Point origin, Clip clips, double alpha);
    void addImage(ui::View& view, ui::View& root, ui::Point origin, ui::Rect clip, double alpha, std::size_t order);
    void addText(ui::Label& label, ui::View& root, ui::Point origin, Clip clips, double alpha, std::size_t order);
    void addLayerGrounds(ui::View& view, ui::View& root, ui::Point origin, ui::Rect clip, double alpha,
                         std::size_t order);
    static std::string shownText(ui::View& view);
    // Whether something drawn after `after` hides all of `area`.
    bool covered(const ui::Rect& area, std::size_t after) const;
    // The colour the grounds drawn up to `upTo` give at `p`.
    ui::Color groundAt(ui::Point p, std::size_t upTo) const;

    ui::Rect screen_;
    double scale_;
    std::size_t order_ = 0;
    std::vector<Drawn> drawn_;  // grounds, in drawing order
    std::vector<Text> texts_;
    std::vector<Pending> pending_;
};

}  // namespace uitest
