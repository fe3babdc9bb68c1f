#pragma once
// Tests of the championship lists: the stub server with the list and search paths, a window with
// a stack, a signed-in or guest viewer and list replies of numbered championships.
#include <memory>
#include <string>
#include <vector>

#include "base/Dispatch.h"
#include "kivora/account/AccountTestFixture.h"
#include "kivora/base/ScreenTestFixture.h"
#include "kivora/model/ModelUser.h"
#include "kivora/player/ChampionshipTableViewCell.h"
#include "testing/UIDriver.h"
#include "ui/Application.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

class ChampionshipListTest : public ScreenTestFixture {
protected:
    static constexpr const char* kListPath = "apis/championship/getChampionshipsByFilter";
    static constexpr const char* kSearchPath = "apis/search/allChampionship";

    void SetUp() override {
        ScreenTestFixture::SetUp();
        ui::Application::shared().setDelegate(app);
        uitest::Reply blank;
        blank.body = "<html><body></body></html>";
        blank.contentType = "text/html; charset=utf-8";
        for (const char* page : {"pages/jifen", "pages/sheshou", "pages/match_report", "pages/news"})
            server().route("GET", api(page), blank);
        server().route("GET", api("apis/championship/getMatches"), uitest::Reply::json(R"({"status":1,"datas":[]})"));
        showStack();
    }
    void TearDown() override {
        base::dispatch::waitForGlobalIdle();
        drain();
        ui::Application::shared().setDelegate({});
        ModelUser::clear();
        ScreenTestFixture::TearDown();
    }

    void signIn(std::int64_t id) {
        auto user = logIn(id, "token-" + std::to_string(id));
        user->save();
        app->current = user;
    }

    // Championships firstId, firstId + 1, ... named "联赛N", the first `followed` of them followed.
    static std::string listReply(std::int64_t firstId, int n, int followed = 0) {
        std::string datas;
        for (int i = 0; i < n; ++i) {
            const std::int64_t id = firstId + i;
            datas += (i ? "," : "") + std::string(R"({"championshipId":)") + std::to_string(id) +
                     R"(,"championshipName":"联赛)" + std::to_string(id) +
                     R"(","timeStart":"2026-12-20 00:00:00","timeEnd":"2027-01-10 00:00:00","isFollow":)" +
                     (i < followed ? "1" : "0") + "}";
        }
        return R"({"status":1,"datas":[)" + datas + "]}";
    }
    static uitest::Reply list(std::int64_t firstId, int n, int followed = 0) {
        return uitest::Reply::json(listReply(firstId, n, followed));
    }
    void serveList(uitest::Reply reply) { server().route("GET", api(kListPath), std::move(reply)); }
    void serveSearch(uitest::Reply reply) { server().route("GET", api(kSearchPath), std::move(reply)); }
    std::vector<uitest::RecordedRequest> lists() { return requestsTo(kListPath); }
    std::vector<uitest::RecordedRequest> searches() { return requestsTo(kSearchPath); }
    static std::string query(const uitest::RecordedRequest& r, const std::string& key) { return r.queryValue(key); }
    static bool hasQuery(const uitest::RecordedRequest& r, const std::string& key) {
        for (const auto& [k, v] : r.query)
            if (k == key) return true;
        return false;
    }

    // The championship names of the list, in order.
    static std::vector<std::string> names(const std::vector<std::shared_ptr<ModelChampionship>>& records) {
        std::vector<std::string> out;
        for (const auto& r : records) out.push_back(r->championshipName);
        return out;
    }
    static std::vector<std::string> names(std::int64_t firstId, int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back("联赛" + std::to_string(firstId + i));
        return out;
    }

    std::shared_ptr<ChampionshipTableViewCell> card(ui::TableView& table, int row) {
        return std::dynamic_pointer_cast<ChampionshipTableViewCell>(table.cellForRowAtIndexPath({0, row}));
    }

    std::shared_ptr<FakeApplication> app = std::make_shared<FakeApplication>();
};
