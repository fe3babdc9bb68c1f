#pragma once
// What the find page hears from a section header; either operation may be left alone.
class TeamSectionHeadTableViewCellDelegate {
public:
    virtual ~TeamSectionHeadTableViewCellDelegate() = default;
    virtual void moreClick() {}
    virtual void nearByClick() {}
};
