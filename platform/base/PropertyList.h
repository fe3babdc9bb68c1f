#pragma once
// XML property lists to and from base::Value: plist, dict/key, array, string, integer, real,
// true, false, data (base64) and date ("YYYY-MM-DDTHH:MM:SSZ", UTC, whole seconds).
// Reading never throws: malformed input gives no value and a reason. Null values have no form
// in a property list, and neither has a NUL character in a text or key, so writing a tree that
// holds one fails instead of dropping or mangling it; the reader refuses both as well.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/Value.h"

namespace base {

class PropertyList {
public:
    // Parses a property list document (or one bare value element).
    static std::optional<Value> parse(std::string_view xml, std::string* error = nullptr);
    // The document for `root`; nothing when the tree holds a null value.
    static std::optional<std::string> serialize(const Value& root, std::string* error = nullptr);

    static std::optional<Value> readFile(const std::filesystem::path& path, std::string* error = nullptr);
    // Writes to a temporary file in the same folder, syncs it and renames it over `path`, so a
    // crash leaves either the old file or the new one.
    static bool writeFile(const std::filesystem::path& path, const Value& root, std::string* error = nullptr);

    // The base64 the data element holds. Decoding skips whitespace and fails on anything else.
    static std::string encodeBase64(const Bytes& data);
    static std::optional<Bytes> decodeBase64(std::string_view text);
};

// Writes `contents` to `path` through a synced temporary file and a rename.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view contents, std::string* error = nullptr);

// Removes the regular files of `folder` named `prefix` and six more characters, as mkstemp names
// them: what writes killed before their rename left behind. Call it only while no write of the
// same files is under way. The number removed.
int removeStaleTemporaryFiles(const std::filesystem::path& folder, const std::string& prefix);
// The prefix of the temporary files writeFileAtomically(path, ...) makes.
std::string temporaryFilePrefix(const std::filesystem::path& path);

}  // namespace base
