#pragma once
// The hub's test fixture: a signed-in member (id 13) of team 7, a stack, the stub server answering
// the match as a reply built from a few member rows, and the hub pushed as its openers push it
// (a record holding only the match id).
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/DateFormatter.h"
#include "base/UserDefaults.h"
#include "base/WallClock.h"
#include "kit/RefreshControl.h"
#include "kivora/base/ScreenTestFixture.h"
#include "kivora/dressroom/DressesViewController.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelMatchMember.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperMatch.h"
#include "testing/NavigationDriver.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

namespace hubtest {

constexpr std::int64_t kMatch = 501;
constexpr std::int64_t kTeam = 7;
constexpr std::int64_t kMe = 13;
// The pitch of the replies.
constexpr double kPitchLat = 31.2, kPitchLon = 121.4;

struct Row {
    std::int64_t id;
    std::int64_t matchState = 0;
    std::int64_t hasAttend = 0;
};

// A match reply; `minutesToStart` from the fixture's now, the dates in GMT+0800 as the server sends them.
struct Reply {
    std::int64_t matchType = 7;
    double minutesToStart = 24 * 60;
    std::vector<Row> members;
    std::vector<Row> others;
    std::int64_t upperLimit = 0;
    std::string title;
    std::string description = "带水和球衣";
    std::int64_t teamAStatus = 0;
    std::string kit = "红色";
    bool captainFlag = false;
    // The viewer's own answer (404: none).
    std::int64_t userState = 0;
    // The end of sign-up in seconds from now; two hours before the start when unset.
    std::optional<double> deadlineIn;
    bool noDeadline = false;
    std::string pitch = R"({"pitchId":3,"pitchName":"江湾体育场","pitchAreaId":2,"latitude":31.2,"longtitude":121.4})";

    // When members last answered, by id, as the server writes it; none for the others.
    std::map<std::int64_t, std::string> answerTimes;

    std::string rowJson(const Row& r) const {
        const auto time = answerTimes.find(r.id);
        return R"({"usersId":)" + std::to_string(r.id) + R"(,"userName":"球员)" + std::to_string(r.id) +
               R"(","matchState":)" + std::to_string(r.matchState) + R"(,"hasAttend":)" + std::to_string(r.hasAttend) +
               (time == answerTimes.end() ? std::string() : R"(,"matchStateTime":")" + time->second + "\"") + "}";
    }
    std::string list(const std::vector<Row>& rows) const {
        std::string out = "[";
        for (const auto& r : rows) out += (out.size() > 1 ? "," : "") + rowJson(r);
        return out + "]";
    }
    std::string json() const {
        const base::DateFormatter server("yyyy-MM-dd HH:mm:ss", "GMT+0800");
        const auto start = base::now() + std::chrono::seconds(static_cast<long long>(minutesToStart * 60));
        const auto end = deadlineIn ? base::now() + std::chrono::milliseconds(static_cast<long long>(*deadlineIn * 1000))
                                    : start - std::chrono::hours(2);
        return R"({"status":0,"msg":"","data":{"matchId":)" + std::to_string(kMatch) +
               R"(,"matchType":)" + std::to_string(matchType) + R"(,"matchTime":")" + server.format(start) +
               (noDeadline ? std::string() : R"(","deadline":")" + server.format(end)) +
               R"(","userState":)" + std::to_string(userState) + R"(,"teamA":7,"teamTeamAInstance":{"teamId":7,"teamName":"星河FC"},"teamTeamBInstance":{"teamId":8,"teamName":"海港联"},)"
               R"("teamAStatus":)" + std::to_string(teamAStatus) + R"(,"teamAScore":3,"teamBScore":1,)"
               R"("isTeamACaptainOrAdmin":)" + (captainFlag ? "true" : "false") +
               R"(,"upperLimitOfMember":)" + std::to_string(upperLimit) + R"(,"title":")" + title +
               R"(","matchDescription":")" + description + R"(","teamAColor":")" + kit + R"(",)"
               R"("pitchMatchPitchInstance":)" + pitch + R"(,"memberList":)" + list(members) +
               R"(,"otherTeamMembers":)" + list(others) + "}}";
    }
};

class HubTest : public ScreenTestFixture {
protected:
    void SetUp() override {
        ScreenTestFixture::SetUp();
        showStack();
        viewer(false);
    }
    void TearDown() override {
        hub.reset();
        ScreenTestFixture::TearDown();
    }

    // The viewer is member 13 of main team 7; a captain by the stored flag when `captain`.
    void viewer(bool captain) {
        auto user = logIn(kMe, "tok-secret");
        auto main = std::make_shared<ModelTeam>();
        main->teamId = kTeam;
        user->userBelongToMainTeam = kTeam;
        user->setTeamUserBelongToMainTeamInstance(main);
        base::UserDefaults::standard().setString("isCaptain", captain ? "1" : "0");
    }

    void answer(const Reply& reply) { server().route("GET", api(matchPath()), uitest::Reply::json(reply.json())); }
    static std::string matchPath() { return std::string(DressesViewController::kMatchPath) + std::to_string(kMatch); }

    // Pushes the hub as an opener does and waits for its first load to be handled.
    DressesViewController& open(std::int32_t dressRoomType = 1, std::int32_t jumpFrom = 0, bool waitForLoad = true) {
        hub = ui::make<DressesViewController>();
        hub->match = std::make_shared<ModelMatch>();
        hub->match->matchId = kMatch;
        hub->dressRoomType = dressRoomType;
        hub->KivoraDressRoomJumpFromType = jumpFrom;
        push(hub);
        if (waitForLoad) {
            EXPECT_TRUE(waitForReply([&] { return hub->wrapperMatch() != nullptr; }));
        }
        return *hub;
    }

    // Loads again by a pull-down and waits for that reply to be applied.
    void reload() {
        const auto before = hub->wrapperMatch();
        hub->receiveMatchDetail();
        EXPECT_TRUE(waitForReply([&] { return hub->wrapperMatch() != before; }));
    }

    // The names of the pictures on the right bar buttons, left to right as set.
    std::vector<std::string> rightButtons() {
        std::vector<std::string> names;
        for (const auto& item : hub->navigationItem().rightBarButtonItems()) {
            auto* button = dynamic_cast<ui::Button*>(item->customView().get());
            if (!button) continue;
            if (auto image = button->backgroundImageForState(ui::ControlState::Normal)) names.push_back(image->name());
        }
        return names;
    }

    static std::vector<std::int64_t> ids(const DressesViewController::Members& list) {
        std::vector<std::int64_t> out;
        for (const auto& m : list) out.push_back(m->matchMemberUserId);
        return out;
    }

    std::shared_ptr<DressesViewController> hub;
};

}  // namespace hubtest
