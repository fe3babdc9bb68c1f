// Finding teams: the phone list built from an address book of 5,000 people with two numbers each,
// beside a bare loop that removes the same characters and runs one compiled ICU whole-string match
// per number (the list should cost at most half again as much); and a result list grown to 10,000
// rows by pull-ups of 20 and scrolled through with the page's reused team rows: the rows made
// should stay at the visible rows + 2, and the time should grow with the rows.
#include <benchmark/benchmark.h>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchHome.h"
#include "Ratio.h"
#include "ScrollTable.h"
#include "base/RunLoop.h"
#include "base/Sandbox.h"
#include "kit/Person.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelSearchTeamInfo.h"
#include "kivora/team/CreatTeamController.h"
#include "kivora/team/TweetFind2ViewCell.h"
#include "ui/Make.h"
#include "ui/TableView.h"

namespace {

// Half the numbers are mobiles written with blanks, hyphens or parentheses; the rest landlines.
const std::vector<kit::Person>& addressBook() {
    static const std::vector<kit::Person> people = [] {
        std::vector<kit::Person> out;
        for (int i = 0; i < 5'000; ++i) {
            kit::Person p;
            p.firstName = "联系人" + std::to_string(i);
            const std::string tail = std::to_string(10'000'000 + i).substr(0, 8);
            p.phoneNumbers = {"(138) " + tail.substr(0, 4) + "-" + tail.substr(4), "021-6" + tail.substr(1)};
            out.push_back(std::move(p));
        }
        return out;
    }();
    return people;
}

void PhoneListOfTheAddressBook(benchmark::State& state) {
    for (auto _ : state) {
        std::string list = CreatTeamController::PhoneNumber(addressBook());
        benchmark::DoNotOptimize(list.data());
    }
}

void BareCleanAndMatch(benchmark::State& state) {
    UErrorCode status = U_ZERO_ERROR;
    icu::RegexMatcher matcher(icu::UnicodeString::fromUTF8("^((13[0-9])|(14[0-9])|(15[0-9])|(17[0-9])|(18[0-9]))\\d{8}$"),
                              0, status);
    if (U_FAILURE(status)) return state.SkipWithError("pattern");
    for (auto _ : state) {
        std::string list, number;
        for (const auto& person : addressBook())
            for (const auto& stored : person.phoneNumbers) {
                number.clear();
                for (std::size_t i = 0; i < stored.size(); ++i) {
                    const char c = stored[i];
                    if (c == '(' || c == ')' || c == ' ' || c == '-') continue;
                    if (c == '\xC2' && i + 1 < stored.size() && stored[i + 1] == '\xA0') {
                        ++i;
                        continue;
                    }
                    number += c;
                }
                icu::UnicodeString text = icu::UnicodeString::fromUTF8(number);
                matcher.reset(text);
                if (!matcher.matches(status)) continue;
                if (!list.empty()) list += '|';
                list += number;
            }
        benchmark::DoNotOptimize(list.data());
    }
}

struct Results : ui::TableViewDataSource, ui::TableViewDelegate {
    std::vector<std::shared_ptr<ModelSearchTeamInfo>> teams;
    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(teams.size()); }
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override {
        return TweetFind2ViewCell::kRowHeight;
    }
    // As the page fills its rows.
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& ip) override {
        auto cell = std::dynamic_pointer_cast<TweetFind2ViewCell>(
            table.dequeueReusableCell(TweetFind2ViewCell::kReuseIdentifier, ip));
        cell->GetModelFindTeam(*teams[ip.row]);
        return cell;
    }
};

void ScrollResults(benchmark::State& state) {
    auto& loop = base::RunLoop::main();
    loop.bindToCurrentThread();
    BenchHome sandbox;
    constexpr double kHeight = 500, kStep = 40;
    const double w = widget::screenWidth();
    auto root = ui::make<ui::View>(ui::Rect{0, 0, w, kHeight});
    auto table = ui::make<ui::TableView>(ui::Rect{0, 0, w, kHeight}, ui::TableViewStyle::Plain);
    root->addSubview(table);
    std::size_t made = 0;
    table->registerCellFactory(TweetFind2ViewCell::kReuseIdentifier, [&made] {
        ++made;
        return TweetFind2ViewCell::loadFromInterfaceFile();
    });
    auto results = std::make_shared<Results>();
    table->setDataSource(results);
    table->setDelegate(results);
    // Grown page by page, as pull-ups append.
    for (int page = 0; page * CreatTeamController::kPageSize < state.range(0); ++page) {
        for (int i = 0; i < CreatTeamController::kPageSize; ++i) {
            auto t = std::make_shared<ModelSearchTeamInfo>();
            t->teamId = page * CreatTeamController::kPageSize + i + 1;
            t->teamName = "球队" + std::to_string(t->teamId);
            t->signature = "一起踢球";
            t->pitchName = "世纪公园球场";
            t->memberCount = i;
            results->teams.push_back(std::move(t));
        }
        table->reloadData();
        root->layoutIfNeeded();
    }

    std::size_t mostVisible = 0;
    for (auto _ : state) {
        mostVisible = std::max(mostVisible, bench::scrollTable(*root, *table, kStep));
        loop.runPending();
    }
    state.counters["rowsMade"] = static_cast<double>(made);
    state.counters["mostVisibleRows"] = static_cast<double>(mostVisible);
    state.counters["timePerRow"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
    state.SetComplexityN(state.range(0));
    if (made > mostVisible + 2) state.SkipWithError("more rows made than the visible rows + 2");
}

}  // namespace

BENCHMARK(PhoneListOfTheAddressBook)->Unit(benchmark::kMillisecond);
BENCHMARK(BareCleanAndMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollResults)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

int main(int argc, char** argv) {
    return bench::runWithRatios(
        argc, argv, {{"phone list / bare clean and ICU match, 10,000 numbers", "PhoneListOfTheAddressBook", "BareCleanAndMatch", 1.5}});
}
