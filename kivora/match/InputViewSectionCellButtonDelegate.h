#pragma once
// What a player header of the score-input page tells the page.
#include <cstdint>

class InputViewSectionCellButtonDelegate {
public:
    virtual ~InputViewSectionCellButtonDelegate() = default;
    // The expand button was tapped.
    virtual void expandSection(std::int32_t /*section*/) {}
    // The player's entries changed.
    virtual void reloadTableView(std::int32_t /*section*/) {}
};
