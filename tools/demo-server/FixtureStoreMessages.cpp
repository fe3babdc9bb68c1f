// The message centre: a user's messages and those to the teams he manages, read and deleted.
#include "FixtureStore.h"

#include <set>
#include <sstream>
#include <string>

#include "FixtureReply.h"

using reply::idOf, reply::listEnvelope, reply::ok, reply::refused;

FixtureStore::json FixtureStore::unreadCount(std::int64_t userId) const {
    std::lock_guard lock(mutex_);
    std::int64_t n = 0;
    // Any messageState other than 1 counts as unread.
    for (const auto& m : messages_)
        if (addressedTo(m, userId) && idOf(m, "messageState") != 1) ++n;
    return ok({{"data", n}});
}

FixtureStore::json FixtureStore::messages(std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    json datas = json::array();
    for (const auto& m : messages_) {
        if (!addressedTo(m, viewer)) continue;
        // A copy, so turning the details into text below leaves the stored record in its
        // structured form.
        json out = m;
        // The details travel as a JSON text inside the record.
        if (out.contains("messageContent") && !out["messageContent"].is_string())
            out["messageContent"] = out["messageContent"].dump();
        datas.push_back(std::move(out));
    }
    return listEnvelope(std::move(datas));
}

// An unknown id and a message addressed to someone else get the same refusal, so the answer does
// not tell them apart.
FixtureStore::json FixtureStore::readMessage(std::int64_t viewer, std::int64_t messageId) {
    std::lock_guard lock(mutex_);
    for (auto& m : messages_) {
        if (idOf(m, "messageId") != messageId || !addressedTo(m, viewer)) continue;
        // The state sits on the message itself, so a team's message read by one manager is read
        // for the others too.
        m["messageState"] = 1;
        return ok();
    }
    return refused("消息不存在");
}

// The whole list is parsed before the lock is taken or a record touched, so one bad part refuses
// the request with nothing changed. Ids that match none of the viewer's messages are passed over
// and the answer is still ok.
FixtureStore::json FixtureStore::readOrDeleteMessages(std::int64_t viewer, const std::string& ids, bool erase) {
    std::set<std::int64_t> wanted;
    std::stringstream parts(ids);
    std::string part;
    while (std::getline(parts, part, ',')) {
        std::size_t used = 0;
        try {
            wanted.insert(std::stoll(part, &used));
        } catch (...) {
            used = 0;
        }
        // Rejects digits with a tail: "8x" parses as 8 with used 1 against a size of 2. An empty
        // part, as in "1,,2", makes stoll throw and arrives here with used 0.
        if (used == 0 || used != part.size()) return refused("参数错误");
    }
    if (wanted.empty()) return refused("参数错误");
    std::lock_guard lock(mutex_);
    json kept = json::array();
    for (auto& m : messages_) {
        const bool hit = addressedTo(m, viewer) && wanted.count(idOf(m, "messageId"));
        if (hit && !erase) m["messageState"] = 1;
        if (!(hit && erase)) kept.push_back(m);
    }
    messages_ = std::move(kept);
    return ok();
}

// Expects mutex_ to be held by the caller. Viewer 0 is nobody signed in and matches nothing; with
// toType 2 the toId is a team's id, otherwise a user's.
bool FixtureStore::addressedTo(const json& message, std::int64_t viewer) const {
    if (!viewer) return false;
    if (idOf(message, "toType") == 2) return managesTeam(viewer, idOf(message, "toId"));
    return idOf(message, "toId") == viewer;
}
