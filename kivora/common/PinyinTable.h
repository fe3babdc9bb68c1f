#pragma once
// The first letter of the Mandarin reading of each CJK unified ideograph U+4E00..U+9FA5, one
// lower-case letter per code point, generated at build time from ICU's Han-Latin transliteration.
#include <cstddef>

constexpr char16_t kPinyinTableFirst = 0x4E00;
constexpr char16_t kPinyinTableLast = 0x9FA5;
constexpr std::size_t kPinyinTableSize = kPinyinTableLast - kPinyinTableFirst + 1;

extern const char kPinyinFirstLetters[kPinyinTableSize + 1];
