/*
 * Starts a demo server for each test and sends it requests over loopback as a chosen fixture user.
 * A session string is built once per user and passed to the call helpers as the query or, for form
 * posts, as the body. The helpers put the API prefix before the path, send the request through the
 * blocking client and parse the answer as JSON without throwing. The server has to be started
 * before the client is made, because its port is known only then.
 */
#pragma once
// The demo server on a free port with the fixtures of the source tree, and a client to call it
// with the session of a fixture user; shared by the tests of every resource.
#include "DemoServer.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <thread>
#include <tuple>
#include <fstream>
#include <functional>
#include <map>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <regex>
#include <set>
#include "kivora/common/Encrypto.h"
#include "kivora/model/DiscoverRecords.h"
#include "kivora/model/ModelChampionship.h"
#include "kivora/model/DressesPlayerScoreModel.h"
#include "kivora/model/PickUpRecords.h"
#include "kivora/model/WrappersUser.h"
#include "kivora/model/GroupRecords.h"
#include "kivora/model/ModelSearchTeamInfo.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/model/ModelAdvanceTweet.h"
#include "kivora/model/ModelTweetComment.h"
#include "kivora/model/ModelLocation.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/WrappersMatch.h"
#include "kivora/model/PickUpRecords.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUploadDTO.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/ModelPlayerData.h"
#include "base/DateFormatter.h"
#include "base/WallClock.h"
#include "ui/Image.h"
#include "kivora/model/WrapperAdvanceUser.h"
#include "kivora/model/WrapperLaunchData.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "kivora/model/WrapperUploadDTO.h"
#include "kivora/model/usersMatchEventUserInstanceModel.h"

namespace demotest {

using json = nlohmann::json;

inline const char* const fixtures = KIVORA_SOURCE_DIR "/tools/demo-server/fixtures";
inline constexpr const char* demoPassword = "qiuchang88";

// The session parameters the client sends with every request, for a fixture user.
inline std::string session(int userId, const std::string& token) {
    // The values are joined without escaping. There is no leading "?" or "&", so the result serves
    // as a query or as a form body, and tests append "&name=value" to it.
    return "api=v2&deviceId=ios&login_token=" + token + "&login_user_id=" + std::to_string(userId) +
           "&referer=iosreferer&version=ios_3.2.0";
}
inline const std::string captain = session(1001, "tk-1001-7f3a9c");
inline const std::string member = session(1003, "tk-1003-c5e0f2");
inline const std::string otherTeamCaptain = session(1004, "tk-1004-1a9e63");
inline const std::string guest = session(0, "");

class DemoServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed start ends SetUp here, and the test body is then skipped, so no test meets a
        // null client.
        ASSERT_TRUE(server.start()) << server.error();
        client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
    }

    struct Reply {
        int http = 0;
        json body;
        std::string text;
    };
    // `path` is relative to the API prefix: "account/launch" with query "a=1" requests
    // "/vantor_api/account/launch?a=1". The query must already be percent-encoded. `form` is sent
    // only with POST and PUT, and a method other than GET, POST or PUT goes out as DELETE.
    Reply call(const std::string& method, const std::string& path, const std::string& query = "",
               const std::string& form = "") {
        const std::string target = std::string(DemoServer::apiPrefix) + path + (query.empty() ? "" : "?" + query);
        httplib::Result r = method == "GET"    ? client->Get(target.c_str())
                            : method == "POST" ? client->Post(target.c_str(), form, "application/x-www-form-urlencoded")
                            : method == "PUT"  ? client->Put(target.c_str(), form, "application/x-www-form-urlencoded")
                                               : client->Delete(target.c_str());
        // No answer at all gives http 0 and a null body.
        if (!r) return {};
        // An answer that is not JSON leaves `body` discarded, and indexing that by key throws;
        // `text` still holds the raw bytes.
        return {r->status, json::parse(r->body, nullptr, false), r->body};
    }
    json match(int id, const std::string& who) { return call("GET", "apis/matches/" + std::to_string(id), who).body; }

    DemoServer server{fixtures};
    // Declared after the server, so it is destroyed first and closes its connection before the
    // server goes.
    std::unique_ptr<httplib::Client> client;
};

// The score sheet's events go as a JSON body, the score and the session in the query.
inline json putEvents(httplib::Client& client, int matchId, const std::string& query, const std::string& body) {
    const std::string target =
        std::string(DemoServer::apiPrefix) + "apis/matches/" + std::to_string(matchId) + "/events?" + query;
    httplib::Result r = client.Put(target.c_str(), body, "application/json");
    // Null means no answer came; a non-JSON answer gives a discarded value.
    return r ? json::parse(r->body, nullptr, false) : json();
}

}  // namespace demotest
