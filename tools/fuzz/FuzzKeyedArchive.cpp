// The keyed-archive reader on any bytes, with a small registered object graph to decode into.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "base/KeyedArchive.h"

namespace {

// Holds text, a double, an integer and bytes, so one object takes several kinds of value through
// the reader. encode and decode must name the same keys, or a field would not survive the round
// trip.
struct Player : base::Archivable {
    std::string name;
    double x = 0;
    std::int64_t number = 0;
    base::Bytes photo;
    std::string archiveClassName() const override { return "Player"; }
    void encode(base::KeyedArchiver& a) const override {
        a.encodeValue("name", name);
        a.encodeValue("x", x);
        // The key starts with $, the mark keyed archives use for their own entries such as $class,
        // so such a key is tried as well.
        a.encodeValue("$number", number);
        a.encodeValue("photo", photo);
    }
    static std::shared_ptr<base::Archivable> decode(base::KeyedUnarchiver& u) {
        auto p = std::make_shared<Player>();
        p->name = u.decodeValue("name").asString();
        p->x = u.decodeValue("x").asDouble();
        p->number = u.decodeValue("$number").asInteger();
        p->photo = u.decodeValue("photo").asData();
        return p;
    }
};

// Adds references to the plain values: a single object, a list, and a link to its own type, so the
// input can describe nested and chained graphs.
struct Lineup : base::Archivable {
    std::string title;
    std::shared_ptr<Player> captain;
    std::vector<std::shared_ptr<Player>> players;
    std::shared_ptr<Lineup> previous;
    std::string archiveClassName() const override { return "Lineup"; }
    void encode(base::KeyedArchiver& a) const override {
        a.encodeValue("title", title);
        a.encodeObject("captain", captain);
        a.encodeObjects("players", players);
        a.encodeObject("previous", previous);
    }
    static std::shared_ptr<base::Archivable> decode(base::KeyedUnarchiver& u) {
        auto l = std::make_shared<Lineup>();
        l->title = u.decodeValue("title").asString();
        l->captain = u.decodeObjectOfClass<Player>("captain");
        l->players = u.decodeObjectsOfClass<Player>("players");
        l->previous = u.decodeObjectOfClass<Lineup>("previous");
        return l;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The static makes registration happen once, on the first input, and before any decoding that
    // looks classes up by name.
    static const bool registered = [] {
        base::KeyedUnarchiver::registerClass("Player", Player::decode);
        base::KeyedUnarchiver::registerClass("Lineup", Lineup::decode);
        return true;
    }();
    (void)registered;
    const base::Bytes bytes(data, data + size);
    // What decodes archives again and decodes to the same archive.
    if (auto object = base::KeyedUnarchiver::unarchiveObject(bytes)) {
        auto again = base::KeyedArchiver::archivedData(*object);
        FUZZ_CHECK(again);
        auto copy = base::KeyedUnarchiver::unarchiveObject(*again);
        FUZZ_CHECK(copy);
        // Compares the two written archives and not the input, which may hold entries that
        // decoding doesn't keep.
        FUZZ_CHECK(base::KeyedArchiver::archivedData(*copy) == again);
    }
    if (auto list = base::KeyedUnarchiver::unarchiveObjects(bytes)) {
        // These pointers only borrow the objects, so list must stay alive until the archive is
        // written.
        std::vector<const base::Archivable*> raw;
        for (const auto& o : *list) raw.push_back(o.get());
        FUZZ_CHECK(base::KeyedArchiver::archivedData(raw));
    }
    return 0;
}
