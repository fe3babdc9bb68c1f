// The find page's phone list: 5,000 address-book people with two numbers each (a mobile written
// with blanks, hyphens or a no-break space, and a landline or a "+86" number), beside a bare loop
// that removes the same characters and runs one precompiled ICU whole-string match per number.
// The page's list should cost at most half again as much as the bare loop.
#include <benchmark/benchmark.h>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <string>
#include <vector>

#include "Ratio.h"
#include "kit/Person.h"
#include "kivora/team/FootBallTeamViewController.h"

namespace {

const std::vector<kit::Person>& addressBook() {
    static const std::vector<kit::Person> people = [] {
        const std::string nbsp = "\xC2\xA0";
        std::vector<kit::Person> out;
        for (int i = 0; i < 5'000; ++i) {
            kit::Person p;
            p.firstName = "联系人" + std::to_string(i);
            const std::string tail = std::to_string(10'000'000 + i);
            const std::string mobile = i % 3 == 0   ? "139 " + tail.substr(0, 4) + " " + tail.substr(4)
                                       : i % 3 == 1 ? "139-" + tail.substr(0, 4) + "-" + tail.substr(4)
                                                    : "139" + nbsp + tail;
            const std::string other = i % 2 ? "(021) 6" + tail.substr(1) : "+86 138" + tail;
            p.phoneNumbers = {mobile, other};
            out.push_back(std::move(p));
        }
        return out;
    }();
    return people;
}

void FindPagePhoneList(benchmark::State& state) {
    for (auto _ : state) {
        std::string list = FootBallTeamViewController::changeToNormalPhoneNumber(addressBook());
        benchmark::DoNotOptimize(list.data());
    }
}

bool removed(const std::string& s, std::size_t& i) {
    const char c = s[i];
    if (c == '(' || c == ')' || c == ' ' || c == '-') return true;
    if (c == '\xC2' && i + 1 < s.size() && s[i + 1] == '\xA0') return ++i, true;
    return false;
}

void BareRemoveAndMatch(benchmark::State& state) {
    UErrorCode status = U_ZERO_ERROR;
    icu::RegexMatcher matcher(
        icu::UnicodeString::fromUTF8("^((13[0-9])|(14[0-9])|(15[0-9])|(17[0-9])|(18[0-9]))\\d{8}$"), 0, status);
    if (U_FAILURE(status)) return state.SkipWithError("pattern");
    for (auto _ : state) {
        std::string list, number;
        for (const auto& person : addressBook())
            for (const auto& stored : person.phoneNumbers) {
                number.clear();
                for (std::size_t i = 0; i < stored.size(); ++i)
                    if (!removed(stored, i)) number += stored[i];
                icu::UnicodeString text = icu::UnicodeString::fromUTF8(number);
                matcher.reset(text);
                if (!matcher.matches(status)) continue;
                if (!list.empty()) list += '|';
                list += number;
            }
        benchmark::DoNotOptimize(list.data());
    }
}

}  // namespace

BENCHMARK(FindPagePhoneList)->Unit(benchmark::kMillisecond);
BENCHMARK(BareRemoveAndMatch)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::runWithRatios(
        argc, argv, {{"find page phone list / bare removal and ICU match, 10,000 numbers", "FindPagePhoneList",
                      "BareRemoveAndMatch", 1.5}});
}
