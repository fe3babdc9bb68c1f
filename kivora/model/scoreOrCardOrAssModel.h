#pragma once
// One goal, assist, save or card of a score-sheet row.
#include <cstdint>
#include <string>

class scoreOrCardOrAssModel {
public:
    std::string time = "0";  // the minute, "0" until the user enters one
    std::int32_t num = 0;
};
