#pragma once
// How the pitch page of the home-pitch chooser hands the chosen pitch back to the team form.
#include <map>
#include <string>

class pitchnameDelegate {
public:
    using PitchInfo = std::map<std::string, std::string>;
    static constexpr const char* kPitchName = "pitchname";
    static constexpr const char* kHomeFieldId = "homeFiledId";
    static constexpr const char* kAreaId = "areaId";
    static constexpr const char* kClicked = "isclicbutten";
    static constexpr const char* kYes = "Yes";

    virtual ~pitchnameDelegate() = default;
    // The pitch's name, its id and area id as decimal text, and kClicked = kYes.
    virtual void GetPitchName(const PitchInfo& info) = 0;
};
