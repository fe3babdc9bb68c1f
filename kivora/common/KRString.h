#pragma once
// The string extensions every layer shares: short date labels for screens, the date texts forms
// exchange, the parameter texts of server requests, and the emoji test of name fields. Any thread
// may call them. Operations that depend on the present take `now` (the wall clock
// by default) so callers and tests can pin it.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Value.h"
#include "base/WallClock.h"

// Request parameters in the order they are to be sent.
using ParamList = std::vector<std::pair<std::string, std::string>>;

// "%d月%d日 今天", "%d月%d日 明天" or "%d月%d日 周X" in the device zone; a tomorrow in the next
// month shows its weekday.
std::string determinToDayAndTomorrow(base::Date date, base::Date now = base::now());
// The weekday character of a time kept as a "GMT+0:00" wall clock, as seen in GMT+8.
std::string getDateWeekDayString(base::Date date);
// 1 "日" (Sunday) ... 7 "六"; anything else the empty text.
std::string translateWeekDay(int weekday);
// 1 "一" (Monday) ... 7 "日"; anything else the empty text.
std::string translateWeekDayToChineseStyle(int weekday);
// Now as "yyyy-MM-dd HH:mm:ss" in the device zone.
std::string getCurrentTimeTillSecond(base::Date now = base::now());

// "yyyy-MM-dd HH:mm" read in "GMT+0:00" (one or more blanks between date and time).
std::optional<base::Date> getDateFromString(std::string_view text);
// "yyyy-MM-dd HH:mm:ss" read in the device zone (one or more blanks between date and time).
std::optional<base::Date> getNormalDateFromString(std::string_view text);
// "前天", "昨天", "N 分钟前", "N 小时前" or the text itself (future, a day or more, unreadable).
std::string getTweetDateFromString(std::string_view text, base::Date now = base::now());

bool stringContainsEmoji(std::string_view text);

// "yyyy-MM-dd HH:mm:ss" to "yyyy-MM-dd" (device zone); nothing when it does not read. Cheap for
// the servers' fixed layout: it is read once per day, zone and locale.
std::optional<std::string> getDateTillDay(std::string_view text);
// "yyyy-MM-dd ccc HH:mm" in "GMT+0:00" (weekday name of the device locale).
std::string getDateStringFromDate(base::Date date);
// "yyyy-MM-dd HH:mm", device zone.
std::string getNormalDateStringFromDate(base::Date date);
// "yyyy-MM-dd ccc HH:mm", device zone.
std::string getNormalDateWeekStringFromDate(base::Date date);
// "MM-dd HH:mm", device zone.
std::string getDateAndTimeFormatString(base::Date date);

// key=value pairs joined with "&", each side escaped with encodeString, in the list's order.
std::string convertParamDictionaryToString(const ParamList& params);
// Any value as parameter text: null → "", a number → its integer part in decimal (booleans 1/0),
// a text → itself; a container, date or data has no parameter text and gives "".
std::string stringValue(const base::Value& value);

// Escapes every UTF-8 byte but A-Z a-z 0-9 - . _ ~ as %XX (upper-case hex), so the text travels
// whole as one query or form value.
std::string encodeString(std::string_view text);
// "2016-03-05 10:30" → year, month, day, hour, minute, each as written. A part the text lacks is
// the empty text; the five keys are always there.
std::map<std::string, std::string> getDateComponent(std::string_view text);
