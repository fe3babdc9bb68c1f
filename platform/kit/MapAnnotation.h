#pragma once
// Something marked on a map at a coordinate, with the texts its callout shows. Apps subclass the
// point annotation to carry their own fields.
#include <string>

#include "kit/Coordinate.h"

namespace kit {

class Annotation {
public:
    virtual ~Annotation() = default;
    virtual Coordinate coordinate() const = 0;
    virtual std::string title() const { return {}; }
    virtual std::string subtitle() const { return {}; }
};

class PointAnnotation : public Annotation {
public:
    PointAnnotation() = default;
    explicit PointAnnotation(Coordinate c, std::string title = {}, std::string subtitle = {})
        : coordinate_(c), title_(std::move(title)), subtitle_(std::move(subtitle)) {}

    Coordinate coordinate() const override { return coordinate_; }
    void setCoordinate(Coordinate c) { coordinate_ = c; }
    std::string title() const override { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); }
    std::string subtitle() const override { return subtitle_; }
    void setSubtitle(std::string s) { subtitle_ = std::move(s); }

private:
    Coordinate coordinate_;
    std::string title_;
    std::string subtitle_;
};

}  // namespace kit
