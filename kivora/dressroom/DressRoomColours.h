/*
 * Names colours as compile-time constants shared by the sources that include them.
 */
#pragma once
// The hub's colours besides the house ones.
#include "ui/Color.h"

namespace dressroom {
inline constexpr ui::Color kGreen = ui::Color::rgb(175, 230, 108);
inline constexpr ui::Color kLeaveOrange = ui::Color::rgb(245, 166, 23);
inline constexpr ui::Color kLightGrey = ui::Color::rgb(199, 199, 199);
inline constexpr ui::Color kSkyBlue = ui::Color::rgb(108, 204, 230);
inline constexpr ui::Color kAbsenceRed = ui::Color::rgb(225, 70, 89);
// Equal to the house kSecondary today but a constant of its own: changing one leaves the other as
// it is.
inline constexpr ui::Color kClosedGrey = ui::Color::rgb(90, 90, 90);
inline constexpr ui::Color kDarkText = ui::Color::rgb(20, 20, 20);
}  // namespace dressroom
