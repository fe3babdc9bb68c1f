#pragma once
// Keyed archives: objects that describe their own fields, turned into bytes and back.
//
// The bytes are an XML property list whose root dictionary is
//   {"$archiver": "KeyedArchive", "$version": 1, "$top": item}
// where an item is an object (a dictionary of its fields plus "$class", the name it registered
// for decoding) or a list of objects. Field keys beginning with "$" are stored with one more "$"
// in front so they never meet the markers. Objects form a tree: one reached twice is stored
// twice, and a cycle makes archiving fail rather than loop.
//
// Decoding bytes that are not such an archive, that name an unregistered class, or whose
// decoder gives up, gives nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"

namespace base {

class KeyedArchiver;
class KeyedUnarchiver;

class Archivable {
public:
    virtual ~Archivable() = default;
    virtual std::string archiveClassName() const = 0;
    virtual void encode(KeyedArchiver& archiver) const = 0;
};

class KeyedArchiver {
public:
    static std::optional<Bytes> archivedData(const Archivable& root);
    static std::optional<Bytes> archivedData(const std::vector<const Archivable*>& roots);
    template <class T>
    static std::optional<Bytes> archivedData(const std::vector<std::shared_ptr<T>>& roots) {
        return archivedData(pointers(roots));
    }

    // A null value, or a null object, leaves the key out.
    void encodeValue(const std::string& key, const Value& value);
    void encodeObject(const std::string& key, const Archivable* object);
    void encodeObject(const std::string& key, const std::shared_ptr<const Archivable>& object) {
        encodeObject(key, object.get());
    }
    // A null element makes the archive fail: a list cannot hold one.
    void encodeObjects(const std::string& key, const std::vector<const Archivable*>& objects);
    template <class T>
    void encodeObjects(const std::string& key, const std::vector<std::shared_ptr<T>>& objects) {
        encodeObjects(key, pointers(objects));
    }

    struct Session;

private:
    explicit KeyedArchiver(Session& session) : session_(session) {}
    static std::optional<Value> item(const Archivable& object, Session& session);
    template <class T>
    static std::vector<const Archivable*> pointers(const std::vector<std::shared_ptr<T>>& objects) {
        std::vector<const Archivable*> raw;
        raw.reserve(objects.size());
        for (const auto& o : objects) raw.push_back(o.get());
        return raw;
    }

    Session& session_;
    Dictionary fields_;
};

class KeyedUnarchiver {
public:
    // Builds an object from its fields; nullptr (or fail()) when they do not make one.
    using Factory = std::function<std::shared_ptr<Archivable>(KeyedUnarchiver&)>;
    // Registers (or replaces) the decoder for a class name. Safe from any thread.
    static void registerClass(const std::string& className, Factory factory);

    static std::shared_ptr<Archivable> unarchiveObject(const Bytes& data);
    static std::optional<std::vector<std::shared_ptr<Archivable>>> unarchiveObjects(const Bytes& data);
    // The same, also failing when an object is not a T.
    template <class T>
    static std::shared_ptr<T> unarchive(const Bytes& data) {
        return std::dynamic_pointer_cast<T>(unarchiveObject(data));
    }
    template <class T>
    static std::optional<std::vector<std::shared_ptr<T>>> unarchiveList(const Bytes& data) {
        auto all = unarchiveObjects(data);
        if (!all) return std::nullopt;
        std::vector<std::shared_ptr<T>> typed;
        for (auto& o : *all) {
            auto t = std::dynamic_pointer_cast<T>(o);
            if (!t) return std::nullopt;
            typed.push_back(std::move(t));
        }
        return typed;
    }

    bool containsKey(const std::string& key) const;
    // A null value for a missing key; read with the Value conversions (asInteger, asString...).
    Value decodeValue(const std::string& key) const;
    // nullptr for a missing key; a field that is not a decodable object fails the whole decode.
    std::shared_ptr<Archivable> decodeObject(const std::string& key);
    template <class T>
    std::shared_ptr<T> decodeObjectOfClass(const std::string& key) {
        auto object = decodeObject(key);
        auto typed = std::dynamic_pointer_cast<T>(object);
        if (object && !typed) fail("field \"" + key + "\" holds another class");
        return typed;
    }
    // Empty for a missing key.
    std::vector<std::shared_ptr<Archivable>> decodeObjects(const std::string& key);
    template <class T>
    std::vector<std::shared_ptr<T>> decodeObjectsOfClass(const std::string& key) {
        std::vector<std::shared_ptr<T>> typed;
        for (auto& object : decodeObjects(key)) {
            auto t = std::dynamic_pointer_cast<T>(object);
            if (!t) {
                fail("list \"" + key + "\" holds another class");
                return {};
            }
            typed.push_back(std::move(t));
        }
        return typed;
    }

    // Marks the whole decode as failed; the top-level call then gives nothing.
    void fail(const std::string& reason);
    bool failed() const;

    struct Session;

private:
    KeyedUnarchiver(const Dictionary& fields, Session& session) : fields_(fields), session_(session) {}
    static std::shared_ptr<Archivable> item(const Value& value, Session& session);

    const Dictionary& fields_;
    Session& session_;
};

}  // namespace base
