#pragma once
// Tests of the championship page: the stub server, a window with a stack, the page pushed with a
// championship, replies of its schedule and a reading of the schedule as the table shows it.
#include <memory>
#include <string>
#include <vector>

#include "base/Dispatch.h"
#include "kit/ProgressOverlay.h"
#include "kivora/account/AccountTestFixture.h"
#include "kivora/base/ScreenTestFixture.h"
#include "kivora/model/ModelChampionship.h"
#include "kivora/player/ChampionshipDetailViewController.h"
#include "kivora/player/ChampionshipheaderView.h"
#include "kivora/player/PVPTimeCell.h"
#include "kivora/player/PVPdetailCell.h"
#include "testing/UIDriver.h"
#include "ui/Application.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"

class ChampionshipDetailTest : public ScreenTestFixture {
protected:
    using Page = ChampionshipDetailViewController;

    void SetUp() override {
        ScreenTestFixture::SetUp();
        ui::Application::shared().setDelegate(app);
        for (const char* page : {"pages/jifen", "pages/sheshou", "pages/match_report", "pages/news"})
            server().route("GET", api(page), blankPage());
    }
    void TearDown() override {
        base::dispatch::waitForGlobalIdle();
        page.reset();
        ui::Application::shared().setDelegate({});
        ModelUser::clear();
        ScreenTestFixture::TearDown();
    }

    // Opens the page of championship 42 ("城市联赛") on `title`.
    Page& open(const std::string& title) {
        showStack();
        page = ui::make<Page>();
        page->model = std::make_shared<ModelChampionship>();
        page->model->championshipId = 42;
        page->model->championshipName = "城市联赛";
        page->championshipId = "42";
        page->navigationTitle = title;
        push(page);
        return *page;
    }

    // A logged-in viewer, stored as the session and known to the application.
    void signIn(std::int64_t id) {
        auto user = logIn(id, "token-" + std::to_string(id));
        user->save();
        app->current = user;
    }

    static uitest::Reply blankPage() {
        uitest::Reply reply;
        reply.body = "<html><body></body></html>";
        reply.contentType = "text/html; charset=utf-8";
        return reply;
    }
    void routeSchedule(uitest::Reply reply) { server().route("GET", api(Page::kMatchesPath), std::move(reply)); }

    // A tap on a tab of the bottom bar, as a finger; then until the reply of a schedule tap is handled.
    void tapTab(const std::string& title) {
        ASSERT_NE(page->tabBar(), nullptr);
        auto* caption = uitest::find(*page->tabBar(), title);
        ASSERT_NE(caption, nullptr) << title;
        // The overlay takes touches while it shows, as a person would wait for it.
        advanceUntil([&] { return !page->progressHud()->isShowing(); });
        const int before = page->scheduleReplies();
        uitest::tap(*caption);
        drain();
        if (title == Page::kScheduleTitle) {
            ASSERT_TRUE(waitForReply([&] { return page->scheduleReplies() > before; }));
        }
    }
    void tapStrip(const std::string& title) {
        ASSERT_NE(page->rankStrip(), nullptr);
        auto* button = uitest::find(*page->rankStrip(), title);
        ASSERT_NE(button, nullptr) << title;
        uitest::tap(*button);
        drain();
    }

    // The schedule as its table shows it: "# title" per section, a day row's text, and a match row
    // as "A vs B | time | score" (score "VS" when the mark shows instead).
    std::vector<std::string> shownSchedule() {
        std::vector<std::string> out;
        auto* table = page->saiChen();
        if (!table) return out;
        for (int s = 0; s < table->numberOfSections(); ++s) {
            auto header = std::dynamic_pointer_cast<ChampionshipheaderView>(page->viewForHeader(*table, s));
            out.push_back("# " + (header ? header->time().text() : std::string("?")));
            for (int r = 0; r < table->numberOfRowsInSection(s); ++r) {
                auto cell = page->cellForRow(*table, {s, r});
                if (auto day = std::dynamic_pointer_cast<PVPTimeCell>(cell)) {
                    out.push_back(day->time().text());
                } else if (auto match = std::dynamic_pointer_cast<PVPdetailCell>(cell)) {
                    const bool vs = match->vsImage() && !match->vsImage()->isHidden();
                    out.push_back(match->lName().text() + " vs " + match->rName().text() + " | " +
                                  match->ltime().text() + " | " + (vs ? "VS" : match->bifeng().text()));
                }
            }
        }
        return out;
    }

    // The view in front among the page's tab pages (the bottom bar and the overlay left aside).
    ui::View* frontPage() {
        const auto& subviews = page->view()->subviews();
        for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
            ui::View* v = it->get();
            if (v == page->bottomBar() || dynamic_cast<kit::ProgressOverlay*>(v)) continue;
            return v;
        }
        return nullptr;
    }

    std::shared_ptr<FakeApplication> app = std::make_shared<FakeApplication>();
    std::shared_ptr<Page> page;
};

// One match of the schedule reply.
inline std::string championshipMatch(std::int64_t stage, const std::string& time, const std::string& teams = "",
                                     const std::string& score = "") {
    std::string m = R"({"matchType":)" + std::to_string(stage);
    if (!time.empty()) m += R"(,"matchTime":")" + time + "\"";
    m += teams.empty() ? R"(,"teamTeamAInstance":{"teamName":"星河FC"},"teamTeamBInstance":{"teamName":"青松联队"})" : teams;
    m += score.empty() ? R"(,"teamAScore":2,"teamBScore":1)" : score;
    return m + "}";
}

inline std::string scheduleReply(const std::vector<std::string>& matches) {
    std::string datas;
    for (const auto& m : matches) datas += (datas.empty() ? "" : ",") + m;
    return R"({"status":1,"datas":[)" + datas + "]}";
}
