#pragma once
// A table of server operations for the stub server tests: per row the call, the request it must
// send (method, path, the operation's own parameters after the nine defaults), the reply the
// server gives and the result expected, each result written as text.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/NetTestFixture.h"

struct OperationRow {
    const char* name;
    std::function<std::string(KivoraRequestController&)> call;
    const char* method;
    std::string path;      // below the API base
    uitest::Pairs params;  // the last pairs of the form (POST) or the query (others)
    std::string reply;
    std::string expected;
    bool wholeQuery = false;  // a request of its own: the query is exactly `params`
};

inline std::string shown(const std::optional<std::string>& r) { return r ? *r : "<none>"; }
inline std::string shown(const std::optional<nlohmann::json>& r) { return r ? r->dump() : "<none>"; }
inline std::string shown(const nlohmann::json& r) { return r.dump(); }
inline std::string shown(const std::shared_ptr<nlohmann::json>& r) { return r ? r->dump() : "<none>"; }
template <class T>
std::string shown(const std::shared_ptr<T>& r) { return r ? "<model>" : "<none>"; }

inline uitest::Pairs lastPairs(const uitest::Pairs& all, std::size_t n) {
    if (n > all.size()) return all;
    return uitest::Pairs(all.end() - static_cast<std::ptrdiff_t>(n), all.end());
}

// The operation's own pairs: the form of a POST or the query of the others, without the nine
// default pairs in front.
inline uitest::Pairs operationParams(const uitest::Pairs& all) {
    if (all.size() < 9) return all;
    return uitest::Pairs(all.begin() + 9, all.end());
}

// Runs every row on a fresh controller against `server`.
inline void runTable(uitest::StubServer& server, const std::vector<OperationRow>& rows) {
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        server.clear();
        server.setDefaultReply(uitest::Reply::json(row.reply));
        KivoraRequestController c;
        EXPECT_EQ(row.call(c), row.expected);
        auto r = server.lastRequest();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->method, row.method);
        EXPECT_EQ(r->path, "/vantor_api/" + row.path);
        const bool inForm = std::string(row.method) == "POST" && !row.wholeQuery;
        const uitest::Pairs& sent = inForm ? r->form : r->query;
        EXPECT_EQ(row.wholeQuery ? sent : operationParams(sent), row.params);
    }
}
