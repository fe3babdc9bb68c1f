#pragma once
// Shared by the operation family tests: one row per operation (the request it must send, the
// reply it gets, the result it must give), and renderings of the results as comparable text.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "kivora/net/KivoraRequestController.h"
#include "testing/StubServer.h"

struct OperationCase {
    const char* name;
    std::function<std::string(KivoraRequestController&)> call;
    const char* method;
    const char* path;       // under the API base
    uitest::Pairs params;   // the operation's own parameters, after the nine defaults
    std::string reply;
    std::string expected;   // the rendered result
};

inline std::string rendered(const std::optional<std::string>& text) { return text ? *text : "<nothing>"; }
inline std::string rendered(const KivoraRequestController::ParsedReply& reply) {
    return reply ? reply->dump() : "<nothing>";
}

// The operation's parameters: the query of a GET, PUT or DELETE, the form of a POST, without the
// nine default pairs in front.
inline uitest::Pairs operationParams(const uitest::RecordedRequest& r) {
    const uitest::Pairs& all = r.method == "POST" ? r.form : r.query;
    if (all.size() < 9) return all;
    return uitest::Pairs(all.begin() + 9, all.end());
}

inline void runCases(uitest::StubServer& server, const std::vector<OperationCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clear();
        server.setDefaultReply(uitest::Reply::json(c.reply));
        KivoraRequestController controller;
        EXPECT_EQ(c.call(controller), c.expected);
        auto r = server.lastRequest();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->method, c.method);
        EXPECT_EQ(r->path, std::string("/vantor_api/") + c.path);
        EXPECT_EQ(operationParams(*r), c.params);
    }
}
