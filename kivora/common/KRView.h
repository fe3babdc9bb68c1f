#pragma once
// Builders of small self-contained views shared by several screens: the schedule date badges,
// the 40-point information rows and a plain full-width filler. Each returns a new view for the
// caller to add and place. Main thread only.
#include <chrono>
#include <memory>
#include <string>

#include "base/Value.h"
#include "base/WallClock.h"
#include "ui/Color.h"
#include "ui/Geometry.h"

namespace ui {
class View;
}

// A clear header as wide as the screen with a centred 140-point badge naming the day of `date`
// (today, tomorrow or the weekday). On the current schedule a section dated today turns red and,
// from the start time to 120 minutes after it, says the match is under way.
std::shared_ptr<ui::View> getCurrentScheduleHeaderViewWith(base::Date date, float viewHeight,
                                                           base::Date now = base::now());
std::shared_ptr<ui::View> getHistoryScheduleHeaderViewWith(base::Date date, float viewHeight,
                                                           base::Date now = base::now());

// A row (0, 0, screen width − 30, 40): the icon at x 12 centred vertically, a white caption from
// x 39 and, in the first form, a 0.5-point rule along the bottom.
std::shared_ptr<ui::View> getDressRoomInfoViewFrameWithImageSize(ui::Size imageSize, const std::string& imageNamed,
                                                                 const std::string& title);
std::shared_ptr<ui::View> getDressRoomInfoNoBottomLineViewWithImageSize(ui::Size imageSize,
                                                                        const std::string& imageNamed,
                                                                        const std::string& title);

// A view (0, 0, screen width, height) filled with the colour.
std::shared_ptr<ui::View> getViewWithBottomLineHeight(float height, const ui::Color& backGroundColor);

// The badge's text when the match is under way.
inline constexpr const char* kMatchUnderWayText = "比赛进行中!";
