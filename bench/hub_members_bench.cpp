// The match-day hub with a crowd. First a match reply of 500 and of 5,000 members read from its
// text into the six member lists (the reply mapped onto the match record, then sorted), beside
// nlohmann's bare parse of the same text: at most 3 times the bare parse, and from 500 to 5,000
// members growing at most a fifth more than the bare parse grows (the parse itself grows 10 to 11
// times there, as its memory outgrows the caches). Then the hub's own sign-up tab with 5,000 members
// scrolled to its end, a new row per index path as the hub makes them: the rows alive at any
// moment should stay at the visible rows + 2, and the time should grow with the rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BenchHome.h"
#include "Ratio.h"
#include "ScrollTable.h"
#include "base/RunLoop.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/dressroom/DressRoomMemberLists.h"
#include "kivora/dressroom/DressesViewController.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/WrapperMatch.h"
#include "ui/Make.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace {

constexpr double kHeight = 667, kStep = 40;

// A reply as the server sends it: every member with a name, a picture path and an answer.
std::string reply(int members) {
    std::string list;
    list.reserve(static_cast<std::size_t>(members) * 150);
    for (int i = 0; i < members; ++i) {
        if (i) list += ",";
        list += R"({"usersId":)" + std::to_string(10000 + i) + R"(,"userName":"球员)" + std::to_string(i) +
                R"(","userImage":"images/users/)" + std::to_string(i) + R"(.png","matchState":)" +
                std::to_string(i % 5) + R"(,"hasAttend":0,"attendState":0,"leaveReason":")" +
                (i % 5 == 2 ? "加班" : "") + R"("})";
    }
    return R"({"status":0,"msg":"","data":{"matchId":501,"matchType":7,"matchTime":"2027-01-09 15:00:00",)"
           R"("teamTeamAInstance":{"teamId":1,"teamName":"星河FC"},"upperLimitOfMember":14,)"
           R"("pitchMatchPitchInstance":{"pitchId":3,"pitchName":"江湾体育场"},"memberList":[)" +
           list + R"(],"otherTeamMembers":[]}})";
}

void hubLists(benchmark::State& state, int members) {
    const std::string text = reply(members);
    std::size_t listed = 0;
    for (auto _ : state) {
        auto wrapper = WrapperMatch::objectFromJSON(text);
        auto lists = DressRoomMemberLists::sort(*wrapper->data, 10000, false);
        listed = lists.signedList.size() + lists.pendingList.size() + lists.leavedList.size();
        benchmark::DoNotOptimize(lists);
    }
    if (listed != static_cast<std::size_t>(members)) state.SkipWithError("members lost on the way");
}

void bareParse(benchmark::State& state, int members) {
    const std::string text = reply(members);
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}

void HubLists500(benchmark::State& state) { hubLists(state, 500); }
void HubLists5000(benchmark::State& state) { hubLists(state, 5000); }
void BareParse500(benchmark::State& state) { bareParse(state, 500); }
void BareParse5000(benchmark::State& state) { bareParse(state, 5000); }

// Watches the hub's rows on their way out of its data source, to count those alive.
struct Counting : ui::TableViewDataSource, ui::TableViewDelegate {
    std::shared_ptr<DressesViewController> hub;
    std::vector<std::weak_ptr<ui::TableViewCell>> made;
    std::size_t mostAlive = 0;
    int numberOfSections(ui::TableView& t) override { return hub->numberOfSections(t); }
    int numberOfRows(ui::TableView& t, int section) override { return hub->numberOfRows(t, section); }
    std::optional<double> heightForRow(ui::TableView& t, const ui::IndexPath& ip) override {
        return hub->heightForRow(t, ip);
    }
    std::optional<double> heightForHeader(ui::TableView& t, int s) override { return hub->heightForHeader(t, s); }
    std::optional<double> heightForFooter(ui::TableView& t, int s) override { return hub->heightForFooter(t, s); }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& t, int s) override { return hub->viewForHeader(t, s); }
    std::shared_ptr<ui::View> viewForFooter(ui::TableView& t, int s) override { return hub->viewForFooter(t, s); }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, const ui::IndexPath& ip) override {
        auto cell = hub->cellForRow(t, ip);
        std::erase_if(made, [](const auto& w) { return w.expired(); });
        made.push_back(cell);
        mostAlive = std::max(mostAlive, made.size());
        return cell;
    }
};

void HubSignUpTab(benchmark::State& state) {
    auto& loop = base::RunLoop::main();
    loop.bindToCurrentThread();
    // Nothing answers: the hub's own load fails at once and changes nothing.
    setenv("KIVORA_API_BASE_URL", "http://127.0.0.1:1/vantor_api/", 1);
    BenchHome home;
    auto hub = ui::make<DressesViewController>();
    hub->match = std::make_shared<ModelMatch>();
    hub->match->matchId = 501;
    hub->dressRoomType = 1;
    hub->view();
    loop.runPending();
    hub->handleMatchReply(reply(static_cast<int>(state.range(0))));
    ui::TableView* table = hub->backTableView();
    const double w = widget::screenWidth();
    auto root = ui::make<ui::View>(ui::Rect{0, 0, w, kHeight});
    table->removeFromSuperview();
    table->setFrame({0, 0, w, kHeight});
    root->addSubview(std::static_pointer_cast<ui::View>(table->shared_from_this()));
    auto counting = std::make_shared<Counting>();
    counting->hub = hub;
    table->setDataSource(counting);
    table->setDelegate(counting);
    std::size_t mostVisible = 0;
    for (auto _ : state) {
        mostVisible = std::max(mostVisible, bench::scrollTable(*root, *table, kStep));
        loop.runPending();
    }
    state.counters["mostAliveRows"] = static_cast<double>(counting->mostAlive);
    state.counters["mostVisibleRows"] = static_cast<double>(mostVisible);
    state.counters["timePerRow"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
    state.SetComplexityN(state.range(0));
    if (counting->mostAlive > mostVisible + 2) state.SkipWithError("more rows alive than the visible rows + 2");
}

}  // namespace

BENCHMARK(HubLists500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareParse500)->Unit(benchmark::kMicrosecond);
BENCHMARK(HubLists5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareParse5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(HubSignUpTab)->Arg(500)->Arg(5'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv,
                                {{"hub lists / bare parse, 500 members", "HubLists500", "BareParse500", 3},
                                 {"hub lists / bare parse, 5,000 members", "HubLists5000", "BareParse5000", 3}},
                                {},
                                {{"hub lists' growth over the bare parse's, 500 to 5,000 members", "HubLists5000",
                                  "BareParse5000", "HubLists500", "BareParse500", 1.2}});
}
