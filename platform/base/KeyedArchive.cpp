/*
 * Turns trees of Archivable objects into property list bytes and back. When archiving, item()
 * gives each object its own KeyedArchiver to fill, and encode() may come back to item() for nested
 * objects. Decoding mirrors this: topOf() checks the envelope, then item() finds the factory
 * registered for "$class" and hands it a KeyedUnarchiver over the fields. One Session per
 * top-level call is shared by all nested calls; once it is marked failed, the whole call gives
 * nothing. A class must be registered before an archive naming it is decoded.
 */
#include "base/KeyedArchive.h"

#include <map>
#include <mutex>
#include <set>

#include "base/Log.h"
#include "base/PropertyList.h"

namespace base {

namespace {

constexpr const char* kArchiver = "KeyedArchive";
constexpr std::int64_t kVersion = 1;
constexpr const char* kClass = "$class";

// "$class" is stored as "$$class" and "name" stays as it is. Encoding and lookup must both use
// this, or a key beginning with "$" would not be found again.
std::string storedKey(const std::string& key) { return !key.empty() && key[0] == '$' ? "$" + key : key; }

// The mutex and the map are function statics, built on first use, so registerClass also works from
// static initialisers in other source files.
std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}

std::map<std::string, KeyedUnarchiver::Factory>& registry() {
    static std::map<std::string, KeyedUnarchiver::Factory> r;
    return r;
}

// Returns a copy, so the factory runs after the lock is released. A factory that decodes nested
// objects comes back here, and would deadlock on this non-recursive mutex if it were still held.
// An unknown name gives an empty Factory.
KeyedUnarchiver::Factory factoryFor(const std::string& className) {
    std::lock_guard lock(registryMutex());
    auto it = registry().find(className);
    return it == registry().end() ? KeyedUnarchiver::Factory() : it->second;
}

std::optional<Bytes> archiveOf(const Value& top) {
    Dictionary root{{"$archiver", kArchiver}, {"$version", Value(static_cast<long long>(kVersion))}, {"$top", top}};
    std::string error;
    auto text = PropertyList::serialize(root, &error);
    if (!text) {
        log::warning("keyed archive: " + error);
        return std::nullopt;
    }
    return Bytes(text->begin(), text->end());
}

// The "$top" item of an archive, or nothing when the bytes are not one.
std::optional<Value> topOf(const Bytes& data) {
    auto root = PropertyList::parse(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    if (!root || !root->dictionary()) return std::nullopt;
    // d refers into root, so the item is copied out on return, before root is destroyed.
    const Dictionary& d = *root->dictionary();
    auto archiver = d.find("$archiver"), version = d.find("$version"), top = d.find("$top");
    if (archiver == d.end() || archiver->second != Value(kArchiver)) return std::nullopt;
    // The version must be an integer and match exactly, so raising kVersion makes archives already
    // stored unreadable unless the old number is accepted here too.
    if (version == d.end() || version->second.type() != Value::Type::Integer || version->second.asInteger() != kVersion)
        return std::nullopt;
    if (top == d.end()) return std::nullopt;
    return top->second;
}

}  // namespace

struct KeyedArchiver::Session {
    // The objects whose encode() is running now, that is the path from the root to the current
    // object, not every object seen.
    std::set<const Archivable*> inProgress;
    bool failed = false;
    std::string reason;

    void fail(std::string why) {
        // Keeps the first reason, which names the cause; later failures may only follow from it.
        if (!failed) reason = std::move(why);
        failed = true;
    }
};

std::optional<Value> KeyedArchiver::item(const Archivable& object, Session& session) {
    if (session.failed) return std::nullopt;
    // A failed insert means the object is its own ancestor, as in A holding B holding A. An object
    // shared by two siblings passes, because it is erased once its encode() returns.
    if (!session.inProgress.insert(&object).second) {
        session.fail("an object contains itself");
        return std::nullopt;
    }
    KeyedArchiver archiver(session);
    std::string className = object.archiveClassName();
    if (className.empty()) session.fail("an object without a class name");
    // Written under the bare marker, without storedKey(). A field the object itself calls "$class"
    // lands under "$$class" and cannot overwrite it.
    archiver.fields_.insert_or_assign(kClass, std::move(className));
    object.encode(archiver);
    session.inProgress.erase(&object);
    // encodeObject() and encodeObjects() return nothing, so a failure deeper in the tree shows up
    // only in the session and has to be picked up here.
    if (session.failed) return std::nullopt;
    return Value(std::move(archiver.fields_));
}

std::optional<Bytes> KeyedArchiver::archivedData(const Archivable& root) {
    Session session;
    auto top = item(root, session);
    if (!top) {
        log::warning("keyed archive: " + session.reason);
        return std::nullopt;
    }
    return archiveOf(*top);
}

std::optional<Bytes> KeyedArchiver::archivedData(const std::vector<const Archivable*>& roots) {
    Session session;
    List items;
    for (const Archivable* object : roots) {
        // The reason must be set before the shared exit below logs it. One bad element drops the
        // whole list, so a caller never gets a partial archive.
        if (!object) session.fail("a null object in a list");
        auto encoded = object ? item(*object, session) : std::nullopt;
        if (!encoded) {
            log::warning("keyed archive: " + session.reason);
            return std::nullopt;
        }
        items.push_back(std::move(*encoded));
    }
    return archiveOf(items);
}

void KeyedArchiver::encodeValue(const std::string& key, const Value& value) {
    // A repeated key keeps the last value, but a later null does not remove an earlier one.
    if (!value.isNull()) fields_.insert_or_assign(storedKey(key), value);
}

void KeyedArchiver::encodeObject(const std::string& key, const Archivable* object) {
    if (!object) return;
    // On failure the key is just left out; the session carries the error up to the enclosing
    // item().
    if (auto encoded = item(*object, session_)) fields_.insert_or_assign(storedKey(key), std::move(*encoded));
}

void KeyedArchiver::encodeObjects(const std::string& key, const std::vector<const Archivable*>& objects) {
    List items;
    for (const Archivable* object : objects) {
        if (!object) session_.fail("a null object in list \"" + key + "\"");
        auto encoded = object ? item(*object, session_) : std::nullopt;
        if (!encoded) return;
        items.push_back(std::move(*encoded));
    }
    // An empty list is stored, so containsKey() can tell it from a key never written, unlike a
    // null object.
    fields_.insert_or_assign(storedKey(key), std::move(items));
}

struct KeyedUnarchiver::Session {
    bool failed = false;
    std::string reason;
};

void KeyedUnarchiver::registerClass(const std::string& className, Factory factory) {
    std::lock_guard lock(registryMutex());
    registry().insert_or_assign(className, std::move(factory));
}

std::shared_ptr<Archivable> KeyedUnarchiver::item(const Value& value, Session& session) {
    if (session.failed) return nullptr;
    const Dictionary* fields = value.dictionary();
    // The default iterator is only a placeholder for a value that is not a dictionary; the test of
    // fields comes first below, so it is never compared.
    auto cls = fields ? fields->find(kClass) : Dictionary::const_iterator();
    if (!fields || cls == fields->end() || cls->second.type() != Value::Type::Text) {
        session.failed = true;
        session.reason = "an item that is not an object";
        return nullptr;
    }
    const std::string className = cls->second.asString();
    Factory factory = factoryFor(className);
    if (!factory) {
        session.failed = true;
        session.reason = "unknown class \"" + className + "\"";
        return nullptr;
    }
    // The unarchiver holds references to the fields and the session, so a factory must not keep it
    // after returning.
    KeyedUnarchiver unarchiver(*fields, session);
    auto object = factory(unarchiver);
    // A factory may return null without calling fail(). Marking the session here keeps the rule
    // the callers rely on: a null result always comes with a failed session.
    if (!object && !session.failed) {
        session.failed = true;
        session.reason = "could not decode a \"" + className + "\"";
    }
    // A factory may still return an object after a nested decode failed; the flag wins and that
    // object is dropped.
    return session.failed ? nullptr : object;
}

std::shared_ptr<Archivable> KeyedUnarchiver::unarchiveObject(const Bytes& data) {
    if (data.empty()) return nullptr;  // nothing stored yet is not worth a warning
    Session session;
    try {
        auto top = topOf(data);
        if (!top) {
            log::warning("keyed archive: not an archive");
            return nullptr;
        }
        auto object = item(*top, session);
        if (object) return object;
    } catch (const std::exception& e) {
        // An exception from a factory ends the decode here and does not reach the caller; its text
        // becomes the logged reason.
        session.reason = e.what();
    }
    log::warning("keyed archive: " + session.reason);
    return nullptr;
}

std::optional<std::vector<std::shared_ptr<Archivable>>> KeyedUnarchiver::unarchiveObjects(const Bytes& data) {
    if (data.empty()) return std::nullopt;
    Session session;
    try {
        auto top = topOf(data);
        if (!top || !top->list()) {
            log::warning("keyed archive: not an archive of a list");
            return std::nullopt;
        }
        std::vector<std::shared_ptr<Archivable>> objects;
        for (const Value& v : *top->list()) {
            auto object = item(v, session);
            // item() has marked the session, so the check after the loop rejects the objects
            // gathered so far. An empty list skips the loop and gives an empty vector, not
            // nullopt.
            if (!object) break;
            objects.push_back(std::move(object));
        }
        if (!session.failed) return objects;
    } catch (const std::exception& e) {
        session.reason = e.what();
    }
    log::warning("keyed archive: " + session.reason);
    return std::nullopt;
}

bool KeyedUnarchiver::containsKey(const std::string& key) const { return fields_.count(storedKey(key)) > 0; }

Value KeyedUnarchiver::decodeValue(const std::string& key) const {
    auto it = fields_.find(storedKey(key));
    return it == fields_.end() ? Value() : it->second;
}

std::shared_ptr<Archivable> KeyedUnarchiver::decodeObject(const std::string& key) {
    auto it = fields_.find(storedKey(key));
    if (it == fields_.end()) return nullptr;
    return item(it->second, session_);
}

std::vector<std::shared_ptr<Archivable>> KeyedUnarchiver::decodeObjects(const std::string& key) {
    auto it = fields_.find(storedKey(key));
    if (it == fields_.end()) return {};
    const List* items = it->second.list();
    // A missing key is allowed, but a key that holds something else than a list fails the whole
    // decode.
    if (!items) {
        fail("field \"" + key + "\" is not a list");
        return {};
    }
    std::vector<std::shared_ptr<Archivable>> objects;
    for (const Value& v : *items) {
        auto object = item(v, session_);
        // An empty result can thus mean a missing key, an empty list or a failure; only failed()
        // tells them apart.
        if (!object) return {};
        objects.push_back(std::move(object));
    }
    return objects;
}

void KeyedUnarchiver::fail(const std::string& reason) {
    // Does not throw: the factory runs on until it returns, and later reasons do not replace the
    // first.
    if (!session_.failed) session_.reason = reason;
    session_.failed = true;
}

bool KeyedUnarchiver::failed() const { return session_.failed; }

}  // namespace base
