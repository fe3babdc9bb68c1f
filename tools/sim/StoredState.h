#pragma once
// What the app keeps between launches about its user: every setting, the stored user's fields one
// by one ("user.KEY", a record inside it "user.KEY.FIELD") and its secrets ("secret.NAME", as digests, never in the clear), as a flat
// JSON object of texts, so two moments of a run can be compared key by key.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

nlohmann::json storedState();

// Writes {"before": ..., "after": ...} to `file`; false when it cannot.
bool writeStoredStates(const std::filesystem::path& file, const nlohmann::json& before, const nlohmann::json& after);
