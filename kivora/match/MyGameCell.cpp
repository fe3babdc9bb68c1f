/*
 * Builds the table row card for one match: teams, time and pitch on top, then sign-up columns or
 * past-match figures. A factory method constructs the cell and runs build(), which picks a variant
 * by layout and match type and calls its steps in order. The steps share the card, its top area,
 * the texts read from the model and two lists of painted lines and pictures that live only while
 * build() runs. A tap climbs from the touched view to the card and goes on to a delegate held
 * weakly. applySignArea() later rewrites the sign-up labels in place.
 */
#include "kivora/match/MyGameCell.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <initializer_list>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <numbers>

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/numsys.h>
#include <unicode/timezone.h>

#include <chrono>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Calendar.h"
#include "base/DateFormatter.h"
#include "base/DeviceSettings.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/KivoraProgressBar.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/match/KivoraMatchManager.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TapGestureRecognizer.h"

namespace {

// This match type selects the activity variants of the card: a single team on top and a lower top
// area, 80 points instead of 95.
constexpr std::int64_t kActivity = 128;
// The one match type for which a past card can offer the record-score mark; see
// buildRecordScoreOrNone().
constexpr std::int64_t kGame = 7;
constexpr ui::Color kCard = ui::Color::rgb(51, 50, 52);
constexpr ui::Color kListGameCard = ui::Color::rgb(45, 45, 45);
constexpr ui::Color kListTop = ui::Color::rgb(60, 60, 60);
constexpr ui::Color kName = ui::Color::rgb(199, 199, 199);
constexpr ui::Color kGreyText = ui::Color::rgb(151, 151, 151);
constexpr ui::Color kFigureCaption = ui::Color::rgb(153, 153, 153);
constexpr ui::Color kPenalty = ui::Color::rgb(108, 204, 230);
constexpr ui::Color kTimeline = ui::Color::rgb(0, 61, 78);
constexpr const char* kLogoPlaceholder = "icon_team_nil.png";
constexpr const char* kThin = "HelveticaNeue-Thin";

// Applied to the home page's flat fields only; a list row shows an empty name as it stands.
std::string orUndecided(const std::string& text) { return text.empty() ? MyGameCell::kUndecided : text; }

// Formatters kept by pattern: an empty zone and locale are the device's, read at each use, so a
// kept one writes what a fresh one would.
std::string formatterText(const char* pattern, base::Date date) {
    static std::mutex mutex;
    // The transparent std::less<> lets find() compare a string_view with the keys, so a hit builds
    // no std::string.
    static std::map<std::string, base::DateFormatter, std::less<>> kept;
    // Points into a map node. Later insertions do not move nodes and no entry is erased, so the
    // pointer outlives the lock and format() can run without holding it.
    const base::DateFormatter* formatter;
    {
        std::lock_guard lock(mutex);
        auto it = kept.find(std::string_view(pattern));
        if (it == kept.end()) it = kept.emplace(pattern, base::DateFormatter(pattern)).first;
        formatter = &it->second;
    }
    return formatter->format(date);
}

// The card's patterns hold only two-digit month, day, hour and minute fields, the short weekday
// and literal text. A card shows several of them, so they are written here from the wall-clock
// fields, with the weekday names of the device's locale, where that gives the formatter's own
// text: a Gregorian calendar and ASCII digits, dates well after the Julian calendar. Anything
// else goes to the formatter.
class QuickDates {
public:
    // Returns nullopt as soon as the zone, the locale, the year or one pattern element falls
    // outside what is handled here; formatted() then asks the kept formatter for the whole text.
    // With 5 March, "MM月dd日" gives "03月05日".
    std::optional<std::string> format(std::string_view pattern, base::Date date) {
        if (!zoneFor(base::DeviceSettings::timeZone()) || !localeFor(base::DeviceSettings::locale())) return std::nullopt;
        // UDate counts milliseconds from the epoch. Flooring rounds towards the past on both sides
        // of the epoch, where a plain cast would round towards zero.
        const auto ms = std::chrono::floor<std::chrono::milliseconds>(date);
        std::int32_t raw = 0, dst = 0;
        UErrorCode status = U_ZERO_ERROR;
        // The false says that the time given is UTC, not local. raw and dst come back in
        // milliseconds and are added together below: a zone eight hours ahead gives 28,800,000 in
        // all.
        zone_->getOffset(static_cast<UDate>(ms.time_since_epoch().count()), false, raw, dst, status);
        if (U_FAILURE(status)) return std::nullopt;
        const auto local = ms + std::chrono::milliseconds(raw + dst);
        const auto day = std::chrono::floor<std::chrono::days>(local);
        const std::chrono::year_month_day ymd{day};
        // Tested on the local date, after the offset is applied, because that is the date the text
        // would show.
        if (!ymd.ok() || ymd.year() < std::chrono::year(1900) || ymd.year() > std::chrono::year(9999)) return std::nullopt;
        const auto minutes = std::chrono::floor<std::chrono::minutes>(local - day).count();
        // The order must match kTwoDigit below, whose position for a letter is the index into this
        // array. A local time of 14:05 is 845 minutes into the day, so 845 / 60 gives 14 and 845 %
        // 60 gives 5.
        const int fields[] = {static_cast<int>(static_cast<unsigned>(ymd.month())),
                              static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(minutes / 60),
                              static_cast<int>(minutes % 60)};
        std::string out;
        for (std::size_t i = 0; i < pattern.size();) {
            const char c = pattern[i];
            // The pattern is read in runs of one repeated character, since the length of a run is
            // what tells "MM" from "M" or "MMM".
            std::size_t run = 1;
            while (i + run < pattern.size() && pattern[i + run] == c) ++run;
            // Only ASCII letters are fields. The bytes of Chinese text such as "月" are outside
            // both ranges, so they are copied through unchanged, byte by byte.
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            // A quote opens literal text in a formatter pattern, which this scan does not
            // interpret, so the whole pattern is left to the formatter.
            if (c == '\'') return std::nullopt;
            if (!letter) {
                out.append(pattern.substr(i, run));
            } else if (c == 'c' && run == 3) {
                // c_encoding() is 0 for Sunday up to 6 for Saturday, the same order in which
                // localeFor() fills the names.
                out += weekdays_[std::chrono::weekday{day}.c_encoding()];
            } else {
                static constexpr std::string_view kTwoDigit = "MdHm";
                const auto field = kTwoDigit.find(c);
                // An unlisted letter or another width gives up on the whole pattern. What is
                // already in out is dropped, so no half-written text reaches a label.
                if (run != 2 || field == std::string_view::npos) return std::nullopt;
                const int value = fields[field];
                // Two digits are enough because the largest possible value is 59. A value of 7
                // gives '0' and then '7'.
                out += static_cast<char>('0' + value / 10);
                out += static_cast<char>('0' + value % 10);
            }
            i += run;
        }
        return out;
    }

private:
    bool zoneFor(const std::string& device) {
        // A null zone is not taken for a kept one even when the id matches, so a failed creation
        // is tried again at the next call.
        if (zone_ && device == zoneId_) return true;
        zoneId_ = device;
        zone_.reset(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(base::effectiveTimeZone({}))));
        return zone_ != nullptr;
    }

    bool localeFor(const std::string& device) {
        // Negative answers are kept as well: a locale that needs the formatter is not examined
        // again until the device's locale string changes.
        if (localeKnown_ && device == localeId_) return localeQuick_;
        localeKnown_ = true;
        localeId_ = device;
        // Cleared before the checks, so each early return below leaves the locale marked as one
        // for the formatter. It becomes true only after the seven names are stored.
        localeQuick_ = false;
        icu::Locale locale(device.c_str());
        if (locale.isBogus()) locale = icu::Locale::getRoot();
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::NumberingSystem> digits(icu::NumberingSystem::createInstance(locale, status));
        // "latn" is the numbering system of the ASCII digits, the only ones format() can write. A
        // locale whose default digits differ goes to the formatter.
        if (U_FAILURE(status) || !digits || std::string_view(digits->getName()) != "latn") return false;
        std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(locale, status));
        if (U_FAILURE(status) || !calendar || std::string_view(calendar->getType()) != "gregorian") return false;
        const icu::DateFormatSymbols symbols(locale, status);
        if (U_FAILURE(status)) return false;
        int32_t count = 0;
        const icu::UnicodeString* names =
            symbols.getWeekdays(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::ABBREVIATED);
        // Index 0 is unused and 1 to 7 hold the weekdays, so eight entries are needed for names[d
        // + 1] to stay within the array.
        if (!names || count < 8) return false;
        // ICU counts Sunday as 1, the calendar's weekday as 0.
        for (int d = 0; d < 7; ++d) {
            weekdays_[d].clear();
            names[d + 1].toUTF8String(weekdays_[d]);
        }
        localeQuick_ = true;
        return true;
    }

    // The device strings for which the zone and the names were made. A difference from the current
    // setting is what causes them to be made again.
    std::string zoneId_, localeId_;
    std::unique_ptr<icu::TimeZone> zone_;
    // localeKnown_ is needed because localeId_ starts out empty: without it, an empty device
    // string would match before the locale was ever examined.
    bool localeKnown_ = false, localeQuick_ = false;
    // Index 0 is Sunday. The content is valid only while localeQuick_ is true.
    std::string weekdays_[7];
};

std::string formatted(const char* pattern, const std::optional<base::Date>& date) {
    // A match without a time gives an empty text, so its time label is still created but stays
    // blank.
    if (!date) return {};
    // Cards are built on the main thread, as every view is: no lock around the card's dates.
    static QuickDates quick;
    if (auto text = quick.format(pattern, *date)) return std::move(*text);
    return formatterText(pattern, *date);
}

// The card's formats hold only "%lld" fields and literal text: each field takes the next number,
// written as printf would, without parsing the format each time.
std::string printedNumbers(std::string_view format, std::initializer_list<long long> numbers) {
    std::string out;
    // Allows twelve characters for each number, the four of its "%lld" and eight more; a longer
    // one merely makes the string grow.
    out.reserve(format.size() + 8 * numbers.size());
    auto next = numbers.begin();
    for (std::size_t i = 0; i < format.size();) {
        // Near the end compare() sees fewer than four characters and finds no match, so it does
        // not read past the format. If the numbers run out first, a further "%lld" is copied as
        // text. "(%lld:%lld)" with 4 and 3 gives "(4:3)".
        if (format.compare(i, 4, "%lld") == 0 && next != numbers.end()) {
            // The longest long long is a sign and 19 digits, 20 characters, so to_chars() cannot
            // run out of room and its error code needs no test.
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, *next++).ptr;
            out.append(digits, end);
            i += 4;
        } else {
            out += format[i++];
        }
    }
    return out;
}

std::string printed(const char* format, long long a) { return printedNumbers(format, {a}); }
std::string printed(const char* format, long long a, long long b) { return printedNumbers(format, {a, b}); }

// Pictures by literal name, kept by the literal's address until the image cache is cleared:
// every card shows a few of the same dozen pictures. Main thread only, as the cards are.
std::shared_ptr<ui::Image> namedImage(const char* literal) {
    struct Kept {
        // Compared by address, not by text, so the argument must be a literal or something else
        // that stays in place for the whole run. A reused buffer would find the picture of an
        // earlier name.
        const char* key;
        std::string name;
        std::uint64_t generation;
        // A null result is kept too, and the name is not looked up again until the generation
        // changes. Decor::paint() skips such a picture.
        std::shared_ptr<ui::Image> image;
    };
    static std::deque<Kept> kept;
    // Read before the lookup: a clear that comes between is seen at the next use.
    const std::uint64_t generation = ui::Image::namedCacheGeneration();
    for (Kept& k : kept)
        if (k.key == literal) {
            // An entry from before the last cache clear is refreshed in place, so the list grows
            // with the number of literals and not with the number of clears.
            if (k.generation != generation) k.image = ui::Image::named(k.name), k.generation = generation;
            return k.image;
        }
    Kept& k = kept.emplace_back(Kept{literal, literal, generation, nullptr});
    k.image = ui::Image::named(k.name);
    return k.image;
}

// Faces are looked up once per name and size: every card asks for the same dozen, by the same
// few literal names, so a short list finds them by the name's address. Main thread only, as the
// cards are: no lock.
const ui::Font& cachedFont(const char* name, double size) {
    struct Kept {
        const char* key;
        std::string name;
        double size;
        ui::Font font;
    };
    // A deque, because references into it are returned: adding at the end does not move the
    // entries already there, whereas a growing vector would leave earlier callers with dangling
    // references.
    static std::deque<Kept> kept;
    // The address comparison settles the usual case. The text comparison lets the same name at
    // another address find its entry instead of adding a second one.
    for (const Kept& k : kept)
        if (k.size == size && (k.key == name || k.name == name)) return k.font;
    kept.push_back({name, name, size, widget::font(name, size)});
    return kept.back().font;
}

// Hands a new view to its parent and keeps a plain pointer: the card's parts are owned by its
// view tree, so the card holds no second count on each of them.
template <class T>
T* adopt(ui::View& parent, std::shared_ptr<T> view) {
    // Read before the move, which empties the shared pointer. The result is usable only as long as
    // the view stays in its parent's tree.
    T* raw = view.get();
    parent.addSubview(std::move(view));
    return raw;
}

}  // namespace

// What the card and its top paint themselves under their subviews: hairlines and fixed pictures
// that take no touch, so that they need no layer or view each. Held in place, so the painting
// is one allocation: no card paints more than these (one more would get its own layer or view).
struct MyGameCell::Decor {
    struct Picture {
        std::shared_ptr<ui::Image> image;
        ui::Rect frame;
        bool turned = false;  // half a turn about its centre
    };
    // The fullest card uses three rules, two between the sign-up columns and one above the invite
    // band.
    std::array<ui::Rect, 4> rules;
    // Both places are taken by the icons of the past figures. A builder that adds a third picture
    // still works, through the fallback in picture().
    std::array<Picture, 2> pictures;
    std::size_t ruleCount = 0, pictureCount = 0;

    bool addRule(const ui::Rect& frame) {
        // False tells rule() that there is no room, and it then makes a layer instead of losing
        // the line.
        if (ruleCount == rules.size()) return false;
        rules[ruleCount++] = frame;
        return true;
    }
    bool addPicture(const char* image, const ui::Rect& frame, bool turned);
    void paint(ui::GraphicsContext& context) const {
        // Set once, since the rules share one colour. Drawing a picture later needs no fill
        // colour.
        context.setFillColor(widget::colors::kSecondary);
        for (std::size_t i = 0; i < ruleCount; ++i) context.fillRect(rules[i]);
        // As an image view of that frame shows its picture.
        for (std::size_t i = 0; i < pictureCount; ++i) {
            const Picture& p = pictures[i];
            if (!p.image) continue;
            // The context is moved to the centre of the frame, so the box is laid around the
            // origin and half a turn maps it onto itself. A 7 by 12 frame gives a box from (-3.5,
            // -6) to (3.5, 6).
            const ui::Rect box{-p.frame.width() / 2, -p.frame.height() / 2, p.frame.width(), p.frame.height()};
            // Saving and restoring around each picture keeps its shift, turn and clip from adding
            // up with those of the next one.
            context.save();
            context.translate(p.frame.midX(), p.frame.midY());
            if (p.turned) context.concat(ui::AffineTransform::rotation(std::numbers::pi));
            context.clipToRect(box);
            context.drawImage(*p.image, box);
            context.restore();
        }
    }
    void paintOn(ui::Layer& layer) {
        // Without content no draw function is set, so the layer is not asked to paint for nothing.
        if (ruleCount == 0 && pictureCount == 0) return;
        // The content moves into the closure, which the layer keeps after build() has returned and
        // this object is gone. Nothing may be added here afterwards: it would not be painted.
        layer.setDrawFunction(
            [decor = std::move(*this)](ui::GraphicsContext& context, const ui::Rect&) { decor.paint(context); });
    }
};

bool MyGameCell::Decor::addPicture(const char* image, const ui::Rect& frame, bool turned) {
    if (pictureCount == pictures.size()) return false;
    pictures[pictureCount++] = {namedImage(image), frame, turned};
    return true;
}

namespace {

// What one sign-up area shows for the user's answer.
struct SignCaptions {
    // Each caption goes with the flag of the same prefix below: the flag chooses between the two
    // wordings and later the colour of the column.
    std::string pend, sign, leave;
    bool pendOn = false, signOn = false, leaveOn = false;
};

// State 404 lights no column: it is left out here, and the tests for undecided and leave in
// captionsFor() do not accept it either.
bool answeredSignUp(std::int64_t state) { return state != 1 && state != 2 && state != 3 && state != 404; }

// The two flags are not both set by signFaces(). They choose where the queue position comes from:
// the model's lineBefore when a home game card is first built, the sign-up count and the limit on
// a redraw.
SignCaptions captionsFor(const ModelMatch& m, bool homeGameBuild, bool redraw) {
    SignCaptions c;
    const std::int64_t s = m.userState;
    // An unknown answer shows as undecided.
    c.pendOn = s == 1 || (s != 0 && s != 2 && s != 3 && s != 4 && s != 404);
    c.pend = c.pendOn ? "已待定" : "待定";
    c.leaveOn = s == 2 || s == 3;
    c.leave = c.leaveOn ? "已请假" : "请假";
    c.signOn = answeredSignUp(s);
    if (!c.signOn) {
        c.sign = "报名";
    } else if (redraw) {
        const auto limit = m.upperLimitOfMember;
        // With a limit of 10 and 13 sign-ups the user is taken to be the last in the queue: 13 -
        // 10 - 1 = 2 people ahead. With 11 sign-ups it is 0 ahead, and with 10 there is no queue.
        // A limit below 1 means no limit.
        c.sign = limit >= 1 && m.signUpCount > limit ? printed("排队：前面%lld人", m.signUpCount - limit - 1) : "已报名";
    } else if (homeGameBuild && m.upperLimitOfMember >= 1) {
        // A lineBefore of zero is ambiguous, so the state decides: state 0 shows as signed up,
        // while another signed-up state, such as 4, shows as queued with 0 people ahead.
        if (m.lineBefore != 0)
            c.sign = printed("排队：前面%lld人", m.lineBefore);
        else
            c.sign = s == 0 ? "已报名" : printed("排队：前面%lld人", 0);
    } else {
        c.sign = "已报名";
    }
    return c;
}

std::string signUpCountText(const ModelMatch& m, bool withLimit) {
    // 12 sign-ups with a limit of 20 give "12／20"; without a limit they give "12".
    if (withLimit && m.upperLimitOfMember >= 1) return printed("%lld／%lld", m.signUpCount, m.upperLimitOfMember);
    return printed("%lld", m.signUpCount);
}

float attendance(std::int64_t attended, std::int64_t signedUp) {
    // Avoids dividing by zero: with no sign-ups the bar is full if anyone came and empty
    // otherwise. In the normal case 9 of 12 gives 0.75, and 14 of 12 is held at 1 so that the bar
    // does not overrun.
    if (signedUp <= 0) return attended > 0 ? 1.f : 0.f;
    return std::clamp(static_cast<float>(attended) / static_cast<float>(signedUp), 0.f, 1.f);
}

}  // namespace

// The flat fields on the home page, where a missing game team or pitch reads as undecided; the
// nested records, unchanged, in the list.
MyGameCell::Sides MyGameCell::readSides() const {
    const ModelMatch& m = *model_;
    Sides s;
    // A nested record that is null leaves its part of the result untouched, so the row shows an
    // empty name or pitch and the placeholder logo stands in.
    if (onList()) {
        if (const auto& a = m.teamTeamAInstance) s.aName = a->teamName, s.aImage = a->teamImage, s.aId = a->teamId;
        if (const auto& b = m.teamTeamBInstance) s.bName = b->teamName, s.bImage = b->teamImage;
        if (const auto& p = m.pitchMatchPitchInstance) s.pitch = p->pitchName;
        return s;
    }
    // An activity's empty team name stays empty; side A reads as undecided only on a game card.
    s.aName = isActivity() ? m.teamAname : orUndecided(m.teamAname);
    s.bName = orUndecided(m.teamBname);
    s.aImage = m.teamAimage;
    s.bImage = m.teamBimage;
    s.pitch = orUndecided(m.pitchName);
    s.aId = m.teamA;
    return s;
}

// The variants: owner and time by the initialiser, activity or game by the match type. The card
// is (x, y, w, height) of the content view; steps run in order, the tap wiring among them.
struct MyGameCell::Variant {
    Layout layout;
    bool activity;
    // The width is not in the table, because w_ depends on the screen and is set in build().
    double x, y, height;
    ui::Color colour;
    double corner;
    // Entries not listed in the table are null pointers, which build() skips.
    Step steps[5];
};

const MyGameCell::Variant& MyGameCell::variantFor(Layout layout, bool activity) {
    using C = MyGameCell;
    // The order of steps matters. The tap step comes after those that create its views, because
    // onTap() silently ignores a null view. The bottom line comes after a step that resizes the
    // card, because it is placed at the card's foot.
    static const Variant variants[] = {
        {Layout::MainPageSchedule, false, 0, 0, 195, kCard, 2.5,
         {&C::setUpMainPageScheduleTopView, &C::setUpMainPageMiddleView,
          &C::setMainPageCurrentGameCellSubViewGestureRecognizer}},
        {Layout::MainPageSchedule, true, 0, 0, 180, kCard, 2.5,
         {&C::setUpMainPageActivityCellViews, &C::setUpActivityCellMiddleViews,
          &C::setMainPageCurrentGameCellSubViewGestureRecognizer}},
        {Layout::MainPageHistory, false, 0, 0, 195, kCard, 2.5,
         {&C::setMainPageHistToryGameInfoViews, &C::setUpMainPageHistoryGameInfoViews,
          &C::setUpHistoryGameCellSubViewGestureReconizer}},
        {Layout::MainPageHistory, true, 0, 0, 180, kCard, 2.5,
         {&C::setUpMainPageActivityCellViews, &C::setUpHistoryActivityCellMiddleViews,
          &C::setUpHistoryGameCellSubViewGestureReconizer}},
        {Layout::Schedule, false, 5, 15, 155, kListGameCard, 4,
         {&C::setTopPortraitLine, &C::setUpScheduleTopView, &C::setUpMiddleButtonViews,
          &C::setCurrentGameCellSubViewGestureRecognizer, &C::setBottomPortratLine}},
        {Layout::Schedule, true, 5, 15, 139.5, kCard, 4,
         {&C::setTopPortraitLine, &C::setUpActivityCellViews, &C::setUpActivityCellMiddleViews,
          &C::setCurrentGameCellSubViewGestureRecognizer, &C::setBottomPortratLine}},
        {Layout::History, false, 5, 15, 145, kCard, 4,
         {&C::setTopPortraitLine, &C::setHistToryGameInfoViews, &C::setUpHistoryGameSignUpInfoViews,
          &C::setBottomPortratLine, &C::setUpHistoryGameCellSubViewGestureReconizer}},
        {Layout::History, true, 5, 15, 139.5, kCard, 4,
         {&C::setTopPortraitLine, &C::setUpActivityCellViews, &C::setUpHistoryActivityCellMiddleViews,
          &C::setBottomPortratLine, &C::setUpHistoryGameCellSubViewGestureReconizer}},
    };
    for (const Variant& v : variants)
        if (v.layout == layout && v.activity == activity) return v;
    // The table has a game and an activity entry for each layout the factories use, so this return
    // only serves a Layout value added without its own entries.
    return variants[0];
}

// A null match is replaced by an empty one, so the builders can dereference model_ without a test.
// The constructor creates no views; that is left to make().
MyGameCell::MyGameCell(ui::TableViewCellStyle style, std::string reuseIdentifier, std::shared_ptr<ModelMatch> match,
                       Layout layout)
    : BaseTableViewCell(style, std::move(reuseIdentifier)),
      layout_(layout),
      model_(match ? std::move(match) : std::make_shared<ModelMatch>()) {}

// Inside the constructor no shared pointer owns the cell yet, so build() waits until ui::make has
// returned. A cell constructed without this method would have no card.
std::shared_ptr<MyGameCell> MyGameCell::make(ui::TableViewCellStyle style, const std::string& reuseIdentifier,
                                             std::shared_ptr<ModelMatch> match, Layout layout) {
    auto cell = ui::make<MyGameCell>(style, reuseIdentifier, std::move(match), layout);
    cell->build();
    return cell;
}

// The four factories differ only in the layout they pass. Whether the card shows a game or an
// activity is taken from the match when build() runs.
std::shared_ptr<MyGameCell> MyGameCell::initMainPageScheduleCellWithStyle(ui::TableViewCellStyle style,
                                                                          const std::string& reuseIdentifier,
                                                                          std::shared_ptr<ModelMatch> match) {
    return make(style, reuseIdentifier, std::move(match), Layout::MainPageSchedule);
}

std::shared_ptr<MyGameCell> MyGameCell::initMainPageHistoryCellWithStyle(ui::TableViewCellStyle style,
                                                                         const std::string& reuseIdentifier,
                                                                         std::shared_ptr<ModelMatch> match) {
    return make(style, reuseIdentifier, std::move(match), Layout::MainPageHistory);
}

std::shared_ptr<MyGameCell> MyGameCell::initScheduleCellWithStyle(ui::TableViewCellStyle style,
                                                                  const std::string& reuseIdentifier,
                                                                  std::shared_ptr<ModelMatch> match) {
    return make(style, reuseIdentifier, std::move(match), Layout::Schedule);
}

std::shared_ptr<MyGameCell> MyGameCell::initHistoryCellWithStyle(ui::TableViewCellStyle style,
                                                                 const std::string& reuseIdentifier,
                                                                 std::shared_ptr<ModelMatch> match) {
    return make(style, reuseIdentifier, std::move(match), Layout::History);
}

const char* MyGameCell::getMatchTypeImage(std::int64_t matchType) {
    if (matchType == kGame) return "icon-warmup";
    // Both ends are included, and the range stops just below the activity type. Type 29 matches
    // nothing here, gets a null name, and buildTypeMark() then adds no mark.
    if (matchType >= 30 && matchType <= 127) return "icon-league";
    if (matchType == kActivity) return "icon-activity";
    return nullptr;
}

bool MyGameCell::isActivity() const { return model_->matchType == kActivity; }

// Works only while a shared pointer owns the cell, as is the case for one returned by make().
std::shared_ptr<MyGameCell> MyGameCell::self() { return std::static_pointer_cast<MyGameCell>(shared_from_this()); }

// The handler is part of the type and the card is found above the tapped area, so the action
// holds nothing and is kept in place: an area costs no allocation of its own. An area no longer
// in a card does nothing.
template <void (MyGameCell::*Method)()>
void MyGameCell::onTap(ui::View* view) {
    // Null is expected: one wiring step serves variants with different views. The card of a past
    // activity, for instance, has no areas for posts and comments.
    if (!view) return;
    view->setUserInteractionEnabled(true);
    view->addGestureRecognizer(ui::make<ui::TapGestureRecognizer>([](ui::GestureRecognizer& tap) {
        // The search starts with the tapped view itself and climbs. The plain views on the way
        // fail the cast, and the first card met handles the tap.
        for (ui::View* v = tap.view(); v; v = v->superview())
            if (auto* card = dynamic_cast<MyGameCell*>(v)) {
                // Alive through the handler, whatever the owner does with the row.
                const auto keep = card->self();
                return (card->*Method)();
            }
    }));
}

void MyGameCell::rule(ui::View& parent, const ui::Rect& frame) {
    // The line is painted by the parent itself when that is the card or its top, build() is
    // running and there is room. In the other cases it becomes a layer of its own, which lies
    // above what the parent paints.
    if (Decor* decor = decorOf(parent); decor && decor->addRule(frame)) return;
    parent.layer().addSublayer(widget::ruleLayer(frame, widget::colors::kSecondary));
}

void MyGameCell::picture(ui::View& parent, const char* image, const ui::Rect& frame, bool turned) {
    // Follows the same choice as rule(), with an image view as the fallback.
    if (Decor* decor = decorOf(parent); decor && decor->addPicture(image, frame, turned)) return;
    auto view = ui::make<ui::ImageView>(frame);
    view->setImage(namedImage(image));
    if (turned) view->setTransform(ui::AffineTransform::rotation(std::numbers::pi));
    parent.addSubview(std::move(view));
}

MyGameCell::Decor* MyGameCell::decorOf(const ui::View& parent) const {
    // Compared by address. Outside build() both lists are null, so the callers fall back to real
    // layers and views.
    if (&parent == card_) return cardDecor_;
    if (&parent == top_) return topDecor_;
    return nullptr;
}

// The label is dressed before it joins its parent: a change to a label in a tree asks the tree
// for a new layout.
ui::Label* MyGameCell::addLabel(ui::View& parent, const ui::Rect& frame, double size, const std::string& text,
                                const Look& look) {
    auto label = ui::make<ui::Label>(frame);
    label->setFont(cachedFont(look.font, size));
    label->setTextColor(look.colour);
    label->setTextAlignment(look.alignment);
    label->setText(text);
    return adopt(parent, std::move(label));
}

ui::Label* MyGameCell::addLabel(ui::View& parent, const ui::Rect& frame, double size, const std::string& text) {
    return addLabel(parent, frame, size, text, Look{});
}

// Used for the count and the caption alike, so that the accent marks the whole column of the
// user's own answer.
ui::Color MyGameCell::SignFace::colour() const { return on ? widget::colors::kAccent : ui::Color::white(); }

void MyGameCell::build() {
    const Variant& v = variantFor(layout_, isActivity());
    // Set before the steps, since their frames derive from it. On a screen 320 points wide w_ is
    // 310, and a list card at x = 5 ends at 315, leaving five points on each side.
    w_ = widget::screenWidth() - 10;
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView().setBackgroundColor(widget::colors::kBackground);
    auto card = ui::make<ui::View>(ui::Rect{v.x, v.y, w_, v.height});
    card->setBackgroundColor(v.colour);
    card->layer().setCornerRadius(v.corner);
    card->setClipsToBounds(true);
    card_ = card.get();
    // Read by the builders only: kept on the stack, not in every card.
    const Sides sides = readSides();
    // rule() and picture() collect into these while the steps run.
    Decor cardDecor, topDecor;
    sides_ = &sides;
    cardDecor_ = &cardDecor, topDecor_ = &topDecor;
    // The card joins the cell before it is filled: a tree filled on its own is listed for the
    // next layout pass, which holds its memory until the pass has run.
    contentView().insertSubview(std::move(card), 0);
    for (Step step : v.steps)
        if (step) (this->*step)();
    // Handed over after the last step, because paintOn() moves the content away and a rule added
    // later would be lost.
    cardDecor.paintOn(card_->layer());
    if (top_) topDecor.paintOn(top_->layer());
    // These three point at locals of this function and must not outlive it. Builders that read
    // sides_ can therefore run only as steps of build().
    sides_ = nullptr;
    cardDecor_ = topDecor_ = nullptr;
}

// --- Top areas --------------------------------------------------------------------------------

void MyGameCell::makeTop(double height) {
    // Must run before the other top builders, which add their views to *top_ without a test.
    auto top = ui::make<ui::View>(ui::Rect{0, 0, w_, height});
    top->setBackgroundColor(onList() ? kListTop : kCard);
    top_ = adopt(*card_, std::move(top));
}

void MyGameCell::buildTeams(double nameHeight, double nameSize) {
    const Sides& s = *sides_;
    // The references let one loop store each icon and label in its own member. With w_ at 300 the
    // icons start at 30 and 230 and the name columns at 0 and 200, each 100 wide, so icon and name
    // share the centres 50 and 250.
    const struct {
        double x, nameX;
        const std::string& image;
        const std::string& name;
        ui::ImageView*& icon;
        ui::Label*& label;
    } teams[] = {{w_ / 6 - 20, 0, s.aImage, s.aName, teamAIcon_, teamAName_},
                 {5 * w_ / 6 - 20, 2 * w_ / 3, s.bImage, s.bName, teamBIcon_, teamBName_}};
    for (const auto& t : teams) {
        auto icon = ui::make<ui::ImageView>(ui::Rect{t.x, 15, 40, 40});
        icon->layer().setCornerRadius(6);
        icon->setClipsToBounds(true);
        setImageWithURLString(*icon, t.image, namedImage(kLogoPlaceholder));
        t.icon = adopt(*top_, std::move(icon));
        t.label = addLabel(*top_, {t.nameX, 60, w_ / 3, nameHeight}, nameSize, t.name, {kName});
    }
}

// Tells the caller whether the mark was added. It takes the place of other content, which the
// callers leave out when the result is true.
bool MyGameCell::buildQuickSignIn(const ui::Rect& frame) {
    const auto& start = model_->matchTime;
    // A match without a start time is never counted as being in play, and the time is not
    // dereferenced.
    if (!start || !KivoraMatchManager::isMatchInGame(*start, KivoraMatchManager::now())) return false;
    auto mark = ui::make<ui::ImageView>(frame);
    mark->setImage(namedImage("icon_quicksignin"));
    quickSignIn_ = adopt(*top_, std::move(mark));
    return true;
}

void MyGameCell::buildTypeMark() {
    const char* image = getMatchTypeImage(model_->matchType);
    if (!image) return;
    // Ends two points from the right edge of the card and begins at w_ - 32, the edge that
    // buildActivityTop() uses to shorten the title.
    auto mark = ui::make<ui::ImageView>(ui::Rect{w_ - 32, 2, 30, 30});
    mark->setImage(namedImage(image));
    typeMark_ = adopt(*top_, std::move(mark));
}

void MyGameCell::buildScore(const ui::Color& colour) {
    const ModelMatch& m = *model_;
    addLabel(*top_, {w_ / 3, 35, w_ / 3, 20}, 26, printed("%lld － %lld", m.teamAScore, m.teamBScore), {colour});
    // The shoot-out result is added to the right of the score when both counts are non-zero: 4 and
    // 3 show as "(4:3)".
    if (m.teamAPenaltyKicks != 0 && m.teamBPenaltyKicks != 0)
        addLabel(*top_, {w_ / 2 + 20, 35, w_ / 6 - 20, 20}, 12,
                 printed("(%lld:%lld)", m.teamAPenaltyKicks, m.teamBPenaltyKicks), {kPenalty});
}

void MyGameCell::buildRecordScoreOrNone(double y) {
    const ModelMatch& m = *model_;
    const ui::Rect frame{w_ / 2 - 40, y, 80, 30};
    // The stored user is read only when the match's own flag does not already grant the mark.
    const auto userMayRecord = [&] {
        const auto user = ModelUser::shareUser();
        return user && user->isCaptainOrAdminOfTeam(sides_->aId);
    };
    // Rights are judged for side A alone, by the match's flag or by the user's role in team aId.
    // The lambda runs only if the type fits and the flag is not set.
    const bool mayRecord = m.matchType == kGame && (m.isTeamACaptainOrAdmin || userMayRecord());
    if (mayRecord) {
        auto mark = ui::make<ui::ImageView>(frame);
        mark->setImage(namedImage("icon_setscore"));
        recordScore_ = adopt(*top_, std::move(mark));
        // Wired here and not in the tap step, because the mark exists only in this branch.
        onTap<&MyGameCell::recordScoreClick>(recordScore_);
    } else {
        auto none = addLabel(*top_, frame, 15, "暂无比分", {kName});
        kr__makeBorderWithBorderwidth(*none, 0.5, kName);
        none->layer().setCornerRadius(3);
    }
}

void MyGameCell::setUpMainPageScheduleTopView() {
    const ModelMatch& m = *model_;
    makeTop(95);
    buildTeams(25, 13);
    // The top is 95 points high, so the line fills its last half point. It is added before the
    // early return below, so that both forms of the card have it.
    rule(*top_, {15, 94.5, w_ - 30, 0.5});
    // While the match is in play the mark stands where pitch, time and date would be, and those
    // three labels are not created.
    if (buildQuickSignIn({w_ / 2 - 30, 17, 60, 60})) return;
    const bool today = m.matchTime && KivoraMatchManager::isToday(*m.matchTime, KivoraMatchManager::now());
    const Look day{today ? widget::colors::kAccent : ui::Color::white()};
    palce_ = addLabel(*top_, {w_ / 3, 15, w_ / 3, 20}, 13, sides_->pitch, day);
    // A match today reads like "今天 19:30"; on another day the short weekday takes the place of
    // "今天".
    time_ = addLabel(*top_, {w_ / 3, 22.5, w_ / 3, 53}, 20, formatted(today ? "今天 HH:mm" : "ccc HH:mm", m.matchTime),
                     {widget::colors::kAccent});
    addLabel(*top_, {w_ / 3, 65, w_ / 3, 13}, 13, formatted("MM月dd日", m.matchTime), day);
}

void MyGameCell::setMainPageHistToryGameInfoViews() {
    const ModelMatch& m = *model_;
    makeTop(95);
    buildTeams(20, 13);
    rule(*top_, {15, 94.5, w_ - 30, 0.5});
    time_ = addLabel(*top_, {w_ / 3, 65, w_ / 3, 13}, 13, formatted("MM月dd日 ccc", m.matchTime));
    // A non-zero sum of the two status values brings up the score. With a sum of zero, as when
    // both are 0, the card shows the record mark or the "暂无比分" label.
    if (m.teamAStatus + m.teamBStatus != 0)
        buildScore(widget::colors::kAccent);
    else
        buildRecordScoreOrNone(22);
}

void MyGameCell::setUpScheduleTopView() {
    const ModelMatch& m = *model_;
    makeTop(95);
    buildTeams(25, 15);
    if (!buildQuickSignIn({w_ / 2 - 30, 17, 60, 60})) {
        // Only the hour and minute: unlike the home card, a list row writes no date here.
        time_ = addLabel(*top_, {w_ / 3, 11, w_ / 3, 53}, 28, formatted("HH:mm", m.matchTime));
        palce_ = addLabel(*top_, {w_ / 3, 57, w_ / 3, 31}, 13, sides_->pitch);
    }
    buildTypeMark();
}

void MyGameCell::setHistToryGameInfoViews() {
    const ModelMatch& m = *model_;
    makeTop(95);
    buildTeams(20, 15);
    if (m.teamAStatus + m.teamBStatus != 0) {
        time_ = addLabel(*top_, {w_ / 3, 10, w_ / 3, 21}, 13, formatted("HH:mm", m.matchTime));
        buildScore(ui::Color::white());
        palce_ = addLabel(*top_, {w_ / 3, 55, w_ / 3, 31}, 13, sides_->pitch);
    } else {
        // In this case the row shows neither time nor pitch. The home card keeps its date line at
        // 65 under the mark, which is why its mark sits ten points higher, at 22.
        buildRecordScoreOrNone(32);
    }
    buildTypeMark();
}

// Both step names lead to the same builder, which tells home from list by onList().
void MyGameCell::setUpMainPageActivityCellViews() { buildActivityTop(); }
void MyGameCell::setUpActivityCellViews() { buildActivityTop(); }

void MyGameCell::buildActivityTop() {
    const ModelMatch& m = *model_;
    const Sides& s = *sides_;
    const bool list = onList();
    makeTop(80);
    // During the match the mark replaces the team's logo and name; title, time and pitch on the
    // right remain.
    if (!buildQuickSignIn({w_ / 2 - 65, 12.5, 55, 55})) {
        auto icon = ui::make<ui::ImageView>(ui::Rect{w_ / 2 - 50, 15, 40, 40});
        icon->layer().setCornerRadius(6);
        icon->setClipsToBounds(true);
        setImageWithURLString(*icon, s.aImage, namedImage(kLogoPlaceholder));
        teamAIcon_ = adopt(*top_, std::move(icon));
        teamAName_ = addLabel(*top_, {0, 45, w_ / 2 - 10, 35}, 10, s.aName, {kName, ui::TextAlignment::Right});
    }
    // Left false for a list row, so its pitch keeps the plain colour even on the day itself.
    const bool today = !list && m.matchTime && KivoraMatchManager::isToday(*m.matchTime, KivoraMatchManager::now());
    const double x = w_ / 2 + 10;
    const double width = w_ / 2 - 20;
    const auto left = [](bool accent) {
        return Look{accent ? widget::colors::kAccent : ui::Color::white(), ui::TextAlignment::Left};
    };
    auto title = addLabel(*top_, {x, 15, width, 16}, 15, m.matchDescription, left(false));
    title_ = title;
    // A list row shows the time alone. A home card shows just "今天" for a match today, and the
    // date, weekday and time otherwise.
    std::string when = list ? formatted("HH:mm", m.matchTime)
                            : (today ? std::string("今天") : formatted("MM月dd日 ccc HH:mm", m.matchTime));
    time_ = addLabel(*top_, {x, 31, width, 22}, 13, when, left(!list));
    palce_ = addLabel(*top_, {x, 47, width, 26}, 13, s.pitch, left(today));
    if (list) {
        buildTypeMark();
        // The title's tail, and its "…", would lie under the mark: it ends before the mark instead.
        if (typeMark_) {
            // With w_ at 310 the title starts at 165 and is 135 wide, so it would end at 300,
            // while the mark begins at 278. The width becomes 113 less the gap; min() keeps a
            // title that is already narrower.
            ui::Rect f = title->frame();
            f.size.width = std::min(f.width(), typeMark_->frame().x() - kMarkGap - f.x());
            title->setFrame(f);
        }
    } else
        rule(*top_, {15, 79.5, w_ - 30, 0.5});
}

// --- Sign-up areas ----------------------------------------------------------------------------

ui::View* MyGameCell::makeColumn(double x, double y, double width, double height) {
    return adopt(*card_, ui::make<ui::View>(ui::Rect{x, y, width, height}));
}

void MyGameCell::buildSignColumns(double bandY) {
    const double third = w_ / 3;
    const struct {
        double x;
        ui::View*& column;
        // Null for the undecided column, which has no holder member to fill.
        ui::View** holder;
        ui::Label*& count;
        ui::Label*& caption;
    } columns[] = {{0, pendingView_, nullptr, pendingCount_, pendCaption_},
                   {third, baomingView_, &signHolder_, signedCount_, signUpCaption_},
                   {2 * third, leaveView_, &leaveHolder_, leavedCount_, leaveCaption_}};
    // The columns table above must keep the order of signFaces(), undecided, sign-up, leave,
    // because the loop uses one index for both.
    const auto faces = signFaces(false);
    for (std::size_t i = 0; i < std::size(columns); ++i) {
        const auto& c = columns[i];
        // A column that is already there is left alone, so a second run adds no duplicate views.
        if (c.column) continue;
        c.column = makeColumn(c.x, bandY, third, 60);
        // The count spans its column, so it is its own holder.
        c.count = addLabel(*c.column, {0, 9, third, 22}, 21, faces[i].count, {faces[i].colour()});
        if (c.holder) *c.holder = c.count;
        c.caption = addLabel(*c.column, {0, 33, third, 20}, 13, faces[i].caption, {faces[i].colour()});
    }
    // The separators leave ten points free above and below in the 60-point band: from 105 to 145
    // when the band starts at 95.
    rule(*card_, {third, bandY + 10, 0.5, 40});
    rule(*card_, {2 * third, bandY + 10, 0.5, 40});
}

void MyGameCell::setUpMainPageMiddleView() {
    // Set before the columns are built, because signFaces() reads it to choose the queue wording
    // and the form of the count.
    area_ = Area::MainPageGame;
    buildSignColumns(95);
    // The columns take 60 points from 95, so the invite band starts at 155. For an activity the
    // same sum is 80 + 60 = 140.
    buildInviteBand(155);
}

void MyGameCell::setUpActivityCellMiddleViews() {
    area_ = Area::Activity;
    buildSignColumns(80);
    // Below a list row's 139.5-point card, so only the home card shows it.
    buildInviteBand(140);
}

void MyGameCell::setUpMiddleButtonViews() {
    area_ = Area::ListGame;
    const double third = w_ / 3;
    // The card is 155 points high, so only the first 60 points of these columns show; the card
    // clips the rest.
    const double bandY = 95, bandHeight = 100;
    // The frame is relative to its column and shared by the two counts and the invite icon, which
    // therefore line up.
    const ui::Rect holderFrame{w_ / 6 - 10, 9, 22, 22};
    // Indexes 2 and 1 are leave and sign-up. This card begins with leave and has no undecided
    // column, so entry 0 is not used.
    const auto faces = signFaces(false);
    const struct {
        double x;
        ui::View*& column;
        ui::View*& holder;
        ui::Label*& count;
        ui::Label*& caption;
        const SignFace& face;
    } columns[] = {{0, leaveView_, leaveHolder_, leavedCount_, leaveCaption_, faces[2]},
                   {third, baomingView_, signHolder_, signedCount_, signUpCaption_, faces[1]}};
    for (const auto& c : columns) {
        if (c.column) continue;
        c.column = makeColumn(c.x, bandY, third, bandHeight);
        c.holder = adopt(*c.column, ui::make<ui::View>(holderFrame));
        // Centred on the holder and as wide as the column, so two-digit counts fit.
        c.count = addLabel(*c.holder, {11 - third / 2, 0, third, 22}, 21, c.face.count,
                           {c.face.colour(), ui::TextAlignment::Center, kThin});
        c.caption = addLabel(*c.column, {0, 36, third, 20}, 13, c.face.caption, {c.face.colour()});
    }
    // The third column has a picture instead of a count and takes no part in applySignArea().
    if (!shareView_) {
        shareView_ = makeColumn(2 * third, bandY, third, bandHeight);
        auto icon = ui::make<ui::ImageView>(holderFrame);
        icon->setImage(namedImage("icon_share_gray"));
        shareView_->addSubview(std::move(icon));
        shareCaption_ = addLabel(*shareView_, {0, 36, third, 20}, 13, "邀请");
    }
    const double screenW = w_ + 10;
    rule(*card_, {screenW / 3, 100, 0.5, 90});
    rule(*card_, {2 * screenW / 3, 100, 0.5, 90});
}

void MyGameCell::buildInviteBand(double y) {
    if (shareView_) return;
    // Ends exactly where the band begins: for a band at 155 the line fills 154.5 to 155.
    rule(*card_, {0, y - 0.5, w_, 0.5});
    ui::View* band = adopt(*card_, ui::make<ui::View>(ui::Rect{0, y, w_, 42}));
    shareCaption_ = addLabel(*band, {15, 0, 80, 42}, 13, "邀请队友", {ui::Color::white(), ui::TextAlignment::Left});
    // Lies over the whole band, the label included, so a tap anywhere invites.
    shareView_ = adopt(*band, ui::make<ui::View>(ui::Rect{0, 0, w_, 42}));
    addLabel(*shareView_, {w_ - 90, 0, 60, 42}, 13, "微信／QQ", {kGreyText, ui::TextAlignment::Left});
    // Takes no touch of its own: the card paints it, under the band.
    picture(*card_, "arrow-left7", {w_ - 28, y + 15, 7, 12}, true);
}

// The order undecided, sign-up, leave is relied on by index in the builders and in
// applySignArea(); a change here must be made there too.
std::array<MyGameCell::SignFace, 3> MyGameCell::signFaces(bool redraw) const {
    const ModelMatch& m = *model_;
    // Only the first build of a home game card takes the queue position from lineBefore. A redraw
    // derives it from the counts, which may have been patched since.
    const SignCaptions c = captionsFor(m, area_ == Area::MainPageGame && !redraw, redraw);
    // List rows count their players, the figure the schedule list patches; the home cards count
    // sign-ups, which the home page patches.
    std::string signCount = onList() ? printed("%lld", m.playerCount)
                                     : signUpCountText(m, redraw || area_ == Area::MainPageGame);
    return {SignFace{printed("%lld", m.pendingCount), c.pend, c.pendOn},
            SignFace{std::move(signCount), c.sign, c.signOn},
            SignFace{printed("%lld", m.leaveCount), c.leave, c.leaveOn}};
}

void MyGameCell::applySignArea(bool redraw) {
    // Past cards have no sign-up caption, so a call on one of them changes nothing.
    if (area_ == Area::None || !signUpCaption_) return;
    const auto faces = signFaces(redraw);
    const struct {
        ui::Label* count;
        ui::Label* caption;
    } columns[] = {{pendingCount_, pendCaption_}, {signedCount_, signUpCaption_}, {leavedCount_, leaveCaption_}};
    for (std::size_t i = 0; i < std::size(columns); ++i) {
        const auto& [count, caption] = columns[i];
        // Skips the undecided column on a list game card, which does not build one.
        if (!count || !caption) continue;
        // Only texts and colours change. Frames, views and tap areas stay as they were built, so
        // the call can be repeated after each change to the model.
        count->setText(faces[i].count);
        count->setTextColor(faces[i].colour());
        caption->setText(faces[i].caption);
        caption->setTextColor(faces[i].colour());
    }
}

// To be called after the user's answer or the counts in the model have changed; the labels do not
// follow the model by themselves.
void MyGameCell::updateMainPageSignButton() { applySignArea(true); }

// --- Past middles -----------------------------------------------------------------------------

void MyGameCell::setUpMainPageHistoryGameInfoViews() {
    const ModelMatch& m = *model_;
    // The attendance band, 55 points from the top's foot, straight on the card.
    const double band = 95;
    addLabel(*card_, {15, band + 15, 100, 15}, 13, "出勤／报名", {ui::Color::white(), ui::TextAlignment::Left});
    addLabel(*card_, {w_ - 85, band + 15, 70, 15}, 13, printed("%lld/%lld", m.attendCount, m.signUpCount),
             {ui::Color::white(), ui::TextAlignment::Right});
    card_->addSubview(KivoraProgressBar::initProgressBarWithFrame({15, band + 30, w_ - 30, 25}, widget::colors::kAccent,
                                                                  attendance(m.attendCount, m.signUpCount)));
    // Over the bar's foot, as the band's own rule was: a layer, not the card's painting below.
    card_->layer().addSublayer(widget::ruleLayer({0, band + 54.5, w_, 0.5}, widget::colors::kSecondary));

    const double half = w_ / 2;
    // The two halves take the last 45 points of the 195-point card, from the end of the attendance
    // band at 95 + 55 = 150.
    postTweetView_ = adopt(*card_, ui::make<ui::View>(ui::Rect{0, 150, half, 45}));
    commentView_ = adopt(*card_, ui::make<ui::View>(ui::Rect{half, 150, half, 45}));
    const struct {
        ui::View* view;
        const char* caption;
        std::int64_t count;
        double rightGap;
    } halves[] = {{postTweetView_, "发动态", m.newsRelativeCount, 10}, {commentView_, "写球评", m.matchCommentCount, 15}};
    for (const auto& h : halves) {
        addLabel(*h.view, {15, 0, 60, 45}, 13, h.caption, {ui::Color::white(), ui::TextAlignment::Left});
        // The figure ends rightGap points before the edge of its half: with a half of 150 and a
        // gap of 10 the label runs from 80 to 140.
        addLabel(*h.view, {half - h.rightGap - 60, 0, 60, 45}, 13, printed("%lld", h.count),
                 {ui::Color::white(), ui::TextAlignment::Right});
    }
    // Runs from 160 to 185, ten points short of both ends of the tap areas.
    rule(*card_, {half, 160, 0.5, 25});
}

void MyGameCell::buildPastFigures(double top) {
    const ModelMatch& m = *model_;
    const double half = w_ / 2;
    rule(*card_, {half, top, 0.5, 40});
    const struct {
        double x;
        const char* icon;
        const char* caption;
        std::string figure;
        // The labels are kept in members named for other uses: signedCount_ holds the player count
        // and leftDay_ the attendance rate. applySignArea() does not reach them here.
        ui::Label*& label;
        const char* unit;
        double unitRight;
    } sides[] = {
        {0, "icon_signupNumber", "报名人数", printed("%lld", m.playerCount), signedCount_, "人", half - 5},
        {half, "icon_attendance", "出勤率", m.attendRate.empty() ? std::string("0") : m.attendRate, leftDay_, "%",
         w_ - 10},
    };
    for (const auto& s : sides) {
        // These two pictures fill the card's picture list; see Decor.
        picture(*card_, s.icon, {s.x + 10, top + 7, 10, 10});
        addLabel(*card_, {s.x + 25, top + 5, half - 30, 14}, 12, s.caption, {kFigureCaption, ui::TextAlignment::Left});
        s.label = addLabel(*card_, {s.x, top + 10, half, 35}, 22, s.figure,
                           {ui::Color::white(), ui::TextAlignment::Center, kThin});
        addLabel(*card_, {s.unitRight - 20, top + 25, 20, 14}, 12, s.unit, {kFigureCaption, ui::TextAlignment::Right});
    }
}

// The separator runs from 100 to 140, five points below the top area and five above the foot of
// the 145-point card.
void MyGameCell::setUpHistoryGameSignUpInfoViews() { buildPastFigures(100); }

void MyGameCell::setUpHistoryActivityCellMiddleViews() {
    // Shorter than a coming activity's card, on both owners.
    card_->setFrame({5, 15, w_, 130});
    // The top ends at 80 and the shortened card at 130, so the 40-point separator from 85 to 125
    // again leaves five points on each side.
    buildPastFigures(85);
}

// --- Timeline bars ----------------------------------------------------------------------------

void MyGameCell::setTopPortraitLine() {
    // Centred on the screen, not on the card, and 15 points long, so that it meets the card, which
    // list rows place at y = 15.
    auto bar = ui::make<ui::View>(ui::Rect{widget::screenWidth() / 2 - 2, 0, 4, 15});
    bar->setBackgroundColor(kTimeline);
    contentView().addSubview(bar);
}

void MyGameCell::setBottomPortratLine() {
    // Reads the card's present frame, so it must come after a step that resizes the card. A past
    // activity in the list ends at 15 + 130 = 145, and the bar starts there.
    auto bar = ui::make<ui::View>(ui::Rect{widget::screenWidth() / 2 - 2, card_->frame().maxY(), 4, 15});
    bar->setBackgroundColor(kTimeline);
    contentView().addSubview(bar);
}

// --- Taps -------------------------------------------------------------------------------------

void MyGameCell::setMainPageCurrentGameCellSubViewGestureRecognizer() {
    onTap<&MyGameCell::curretnGengYiClick>(top_);
    onTap<&MyGameCell::pendingClicked>(pendingView_);
    onTap<&MyGameCell::baoMingClick>(baomingView_);
    onTap<&MyGameCell::leaveClicked>(leaveView_);
    // On a home card this is the transparent cover over the invite band, not the band itself.
    onTap<&MyGameCell::shareClicked>(shareView_);
}

// The undecided column of a list activity row takes no tap.
void MyGameCell::setCurrentGameCellSubViewGestureRecognizer() {
    onTap<&MyGameCell::curretnGengYiClick>(top_);
    onTap<&MyGameCell::baoMingClick>(baomingView_);
    onTap<&MyGameCell::leaveClicked>(leaveView_);
    // For a list game this is the whole third column, icon and caption included.
    onTap<&MyGameCell::shareClicked>(shareView_);
}

void MyGameCell::setUpHistoryGameCellSubViewGestureReconizer() {
    onTap<&MyGameCell::historyGengYiClick>(top_);
    // Only the past game card on the home page creates this view and the next; on the other past
    // cards both calls do nothing.
    onTap<&MyGameCell::dynamicCliecked>(postTweetView_);
    onTap<&MyGameCell::writeCommentClicked>(commentView_);
}

// The locked pointer keeps the delegate alive for the length of the call. If the delegate is gone,
// the tap has no effect; the other handlers work the same way.
void MyGameCell::curretnGengYiClick() {
    if (auto d = delegate_.lock()) d->currentGameGengYiClick(model_);
}
void MyGameCell::historyGengYiClick() {
    if (auto d = delegate_.lock()) d->historyGameGengYiClick(model_);
}
// The sign-up, leave, undecided and invite taps hand over the cell itself, while the remaining
// ones hand over the match.
void MyGameCell::baoMingClick() {
    if (auto d = delegate_.lock()) d->baoMingClick(self());
}
void MyGameCell::shareClicked() {
    if (auto d = delegate_.lock()) d->shareClick(self());
}
void MyGameCell::leaveClicked() {
    if (auto d = delegate_.lock()) d->leaveClick(self());
}
void MyGameCell::pendingClicked() {
    if (auto d = delegate_.lock()) d->pendingClick(self());
}
// Reached from the mark that buildRecordScoreOrNone() adds, so the right to record was checked
// when the card was built, not at the tap.
void MyGameCell::recordScoreClick() {
    if (auto d = delegate_.lock()) d->recordScoreClick(model_);
}
void MyGameCell::dynamicCliecked() {
    if (auto d = delegate_.lock()) d->postTweetClicked(model_);
}
void MyGameCell::writeCommentClicked() {
    if (auto d = delegate_.lock()) d->writeCommentClicked(model_);
}
