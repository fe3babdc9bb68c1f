/*
 * Lets a test state what the server lists and then drive a screen against it. The JSON builders
 * feed the serve functions, which route the replies, while record() and idsOf() work on the app's
 * own member objects. Routes have to be set before show() if the screen loads on appearing; wait()
 * then lets replies and animations finish.
 */
#pragma once
// Tests of the member-group screens: the stub server behind the request layer, a signed-in
// captain, a window showing a navigation stack, and builders of the team's members and groups
// as the server lists them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/ProgressOverlay.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/base/ScreenTestFixture.h"
#include "testing/NavigationDriver.h"
#include "testing/StubServer.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

namespace grouptest {

// A member as the liveness list sends one.
inline nlohmann::json member(std::int64_t id, const std::string& name) {
    return {{"usersId", id}, {"userName", name}, {"userImage", "images/users/" + std::to_string(id) + ".png"},
            {"activityCount", 3}};
}

// `count` is sent as given and not taken from `memberIds`, so a test can state a count that
// differs from the members listed. Item ids are 100 plus the member's id: member 7 gets item 107.
inline nlohmann::json group(std::int64_t id, const std::string& name, std::int32_t count,
                            const std::vector<std::int64_t>& memberIds) {
    nlohmann::json items = nlohmann::json::array();
    for (auto m : memberIds)
        items.push_back({{"groupItemId", 100 + m}, {"groupId", id}, {"usersId", m}, {"userName", "球员"}});
    return {{"groupId", id},     {"teamId", 1},  {"groupName", name}, {"groupCount", count},
            {"createTime", "2026-03-01 10:00:00"}, {"groupItems", items}};
}

inline std::shared_ptr<PlayerListModel> record(std::int64_t id, const std::string& name = "") {
    auto m = std::make_shared<PlayerListModel>();
    m->usersId = id;
    // The sign is dropped for the default name, so the ids 3 and -3 both give 球员3.
    m->userName = name.empty() ? "球员" + std::to_string(id < 0 ? -id : id) : name;
    return m;
}

inline std::vector<std::int64_t> idsOf(const std::vector<std::shared_ptr<PlayerListModel>>& list) {
    std::vector<std::int64_t> ids;
    for (const auto& m : list) ids.push_back(m->usersId);
    return ids;
}

// The texts of the toasts shown on `view`.
inline std::vector<std::string> toasts(ui::View& view) {
    // Looks at direct subviews only; hidden overlays and those in another mode are skipped. Title
    // and detail text are joined without a separator.
    std::vector<std::string> out;
    for (const auto& sub : view.subviews())
        if (auto* overlay = dynamic_cast<kit::ProgressOverlay*>(sub.get()))
            if (overlay->mode() == kit::ProgressOverlayMode::Text && !overlay->isHidden())
                out.push_back(overlay->labelText() + overlay->detailsLabelText());
    return out;
}

class GroupScreensTest : public ScreenTestFixture {
protected:
    // The base class sets up first, since signing in and showing the stack build on it.
    void SetUp() override {
        ScreenTestFixture::SetUp();
        logIn(1001, "tk-1001");
        showStack();
    }

    void serveMembers(const nlohmann::json& datas) {
        server().route("GET", api("apis/team/getLivenessByTeamId"),
                       uitest::Reply::json(nlohmann::json{{"status", 0}, {"datas", datas}, {"matchCount", 9}}.dump()));
    }
    // A good reply has status 1 here but 0 in serveMembers().
    void serveGroups(const nlohmann::json& datas) {
        server().route("GET", api("apis/team/group/list"),
                       uitest::Reply::json(nlohmann::json{{"status", 1}, {"messageCount", 20}, {"datas", datas}}.dump()));
    }
    void answer(const std::string& path, const std::string& msg, int status = 1) {
        server().route("POST", api(path), uitest::Reply::json(nlohmann::json{{"status", status}, {"msg", msg}}.dump()));
    }
    // True for a key sent with an empty value too, which reading the value alone might not tell
    // from an absent key.
    static bool hasFormKey(const uitest::RecordedRequest& r, const std::string& key) {
        for (const auto& [k, v] : r.form)
            if (k == key) return true;
        return false;
    }
    void show(std::shared_ptr<ui::ViewController> screen) { push(std::move(screen)); }
    // Lets the clock run `seconds` and a push or pop finish.
    void wait(double seconds) {
        advance(seconds);
        uitest::settle(0.5);
    }
};

}  // namespace grouptest
