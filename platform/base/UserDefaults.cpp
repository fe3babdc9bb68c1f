/*
 * Keeps the whole store as one dictionary in memory, backed by one property list file. Reads and
 * writes take mutex_ and call loadIfNeeded() first, which fills values_ when nothing is loaded or
 * the sandbox path has changed. setObject() changes the dictionary, serializes all of it and
 * passes the text to persist(); a failed write leaves dirty_ set, so synchronize() or the next
 * change tries again.
 */
#include "base/UserDefaults.h"

#include <system_error>

#include "base/Log.h"
#include "base/PropertyList.h"
#include "base/Sandbox.h"

namespace base {

namespace fs = std::filesystem;

UserDefaults& UserDefaults::standard() {
    static UserDefaults* instance = new UserDefaults();  // never destroyed: other statics may use it at exit
    return *instance;
}

void UserDefaults::resetStandardForTesting() {
    UserDefaults& d = standard();
    std::lock_guard lock(d.mutex_);
    d.loaded_ = false;
    d.dirty_ = false;
    d.values_.clear();
}

fs::path UserDefaults::filePath() { return Sandbox::preferences() / kFileName; }

// Call with mutex_ held. It is const because reads trigger it, hence the mutable members.
void UserDefaults::loadIfNeeded() const {
    // Rebuilding the path on every read was most of a read's cost.
    const unsigned generation = Sandbox::generation();
    if (loaded_ && generation == homeGeneration_) return;
    fs::path path = filePath();
    homeGeneration_ = generation;
    // The home was set again but leads to the same file, so the values in memory, unsaved ones
    // included, stay.
    if (loaded_ && path == path_) return;
    loaded_ = true;
    dirty_ = false;
    path_ = path;
    values_.clear();
    // Writes are made under the lock, so any temporary file there now is from a killed one.
    removeStaleTemporaryFiles(path.parent_path(), temporaryFilePrefix(path));
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    std::string error;
    auto root = PropertyList::readFile(path, &error);
    if (root && root->dictionary()) {
        values_ = *root->dictionary();
        return;
    }
    if (root) error = "its root is not a dictionary";
    // Keep the unreadable file for inspection and start empty; the next write replaces it.
    fs::path aside = path;
    aside += ".corrupt";
    fs::rename(path, aside, ec);
    log::warning("preferences file " + path.string() + " is unreadable (" + error + "); " +
                 (ec ? "could not move it aside: " + ec.message() : "moved it to " + aside.string()) +
                 "; starting empty");
}

bool UserDefaults::persist(const std::string& serialized) {
    std::error_code ec;
    fs::create_directories(path_.parent_path(), ec);
    std::string error;
    if (writeFileAtomically(path_, serialized, &error)) {
        dirty_ = false;
        return true;
    }
    // Warns only on the first of several failures in a row; dirty_ stays set until a write
    // succeeds, which keeps a full disk from logging on every change.
    if (!dirty_) log::warning("cannot save preferences: " + error);
    dirty_ = true;
    return false;
}

Value UserDefaults::objectForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    auto it = values_.find(key);
    return it == values_.end() ? Value() : it->second;
}

// The typed reads take no lock themselves: objectForKey() locks, and std::mutex must not be locked
// twice by one thread.
std::string UserDefaults::stringForKey(const std::string& key) const { return objectForKey(key).asString(); }
std::int64_t UserDefaults::integerForKey(const std::string& key) const { return objectForKey(key).asInteger(); }
double UserDefaults::doubleForKey(const std::string& key) const { return objectForKey(key).asDouble(); }
bool UserDefaults::boolForKey(const std::string& key) const { return objectForKey(key).asBool(); }
Bytes UserDefaults::dataForKey(const std::string& key) const { return objectForKey(key).asData(); }
Date UserDefaults::dateForKey(const std::string& key) const { return objectForKey(key).asDate(); }
List UserDefaults::arrayForKey(const std::string& key) const { return objectForKey(key).asList(); }
Dictionary UserDefaults::dictionaryForKey(const std::string& key) const { return objectForKey(key).asDictionary(); }

void UserDefaults::setObject(const std::string& key, const Value& value) {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    auto it = values_.find(key);
    // A copy, since the erase or assignment below destroys the stored value and a refusal has to
    // put it back.
    std::optional<Value> old;
    if (it != values_.end()) old = it->second;
    if (value.isNull()) {
        if (!old) return;
        values_.erase(key);
    } else {
        values_.insert_or_assign(key, value);
    }
    // Serializing before anything reaches the disk is what detects an unstorable value: the file
    // is untouched and memory is rolled back, to the old value or to no key.
    std::string error;
    auto text = PropertyList::serialize(Value(values_), &error);
    if (!text) {
        if (old) values_.insert_or_assign(key, *old);
        else values_.erase(key);
        log::warning("preferences: refused the value for \"" + key + "\": " + error);
        return;
    }
    persist(*text);
}

void UserDefaults::removeObjectForKey(const std::string& key) { setObject(key, Value()); }

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    if (!dirty_) return true;
    auto text = PropertyList::serialize(Value(values_));
    return text && persist(*text);
}

}  // namespace base
