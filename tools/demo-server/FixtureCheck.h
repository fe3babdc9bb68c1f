#pragma once
// What the demo server needs of the fixture files to serve them: each record an object with its
// id and the links the server follows. Everything else travels to the app as it is.
#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class FixtureCheck {
public:
    // Checks the parsed contents of fixture file `name` ("teams.json") and leaves out the records
    // that cannot be served; one line per problem, naming file, record and field.
    static std::vector<std::string> apply(const std::string& name, nlohmann::json& data);

    // The most one reply may hold: a data set whose answers would pass it is a broken one.
    static constexpr std::size_t kMaxReplyBytes = 4 * 1024 * 1024;

    // The parsed file; nothing when it is not JSON, and nothing with `problem` naming the file when
    // it is nested deeper than the app reads (nothing that deep is built, so nothing walks it).
    static std::optional<nlohmann::json> parse(const std::string& name, std::istream& in, std::string& problem);

    // The shape the file's top level must have: "a JSON object" or "a JSON list".
    static bool wantsObject(const std::string& name);
};
