#pragma once
// What the demo server needs of the fixture files to serve them: each record an object with its
// id and the links the server follows. Everything else travels to the app as it is.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class FixtureCheck {
public:
    // Checks the parsed contents of fixture file `name` ("teams.json") and leaves out the records
    // that cannot be served; one line per problem, naming file, record and field.
    static std::vector<std::string> apply(const std::string& name, nlohmann::json& data);

    // The shape the file's top level must have: "a JSON object" or "a JSON list".
    static bool wantsObject(const std::string& name);
};
