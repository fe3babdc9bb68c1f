/*
 * Archives small object graphs to bytes, reads them back and compares, then checks that a graph or
 * an archive which breaks the rules gives an empty result instead of a partial object. Two
 * Archivable types serve as data: one holds plain values, the other nests it and itself. Their
 * encode and decode functions must use the same keys. The fixture registers both decoders by class
 * name before each test, since unarchiving finds them through that name. The damage tests edit the
 * property-list text of a valid archive, so they depend on its exact tags, tabs and key order.
 */
#include "base/KeyedArchive.h"

#include <gtest/gtest.h>

#include "base/PropertyList.h"
#include "testing/core/Fixture.h"

namespace {

using base::Archivable;
using base::Bytes;
using base::KeyedArchiver;
using base::KeyedUnarchiver;
using base::Value;

struct Placement : Archivable {
    std::string name;
    double x = 0, y = 0;
    std::int64_t number = 0;
    std::string archiveClassName() const override { return "Placement"; }
    void encode(KeyedArchiver& a) const override {
        a.encodeValue("name", name);
        a.encodeValue("x", x);
        a.encodeValue("y", y);
        a.encodeValue("$number", number);  // a key that looks like a marker
    }
    static std::shared_ptr<Archivable> decode(KeyedUnarchiver& u) {
        auto p = std::make_shared<Placement>();
        p->name = u.decodeValue("name").asString();
        p->x = u.decodeValue("x").asDouble();
        p->y = u.decodeValue("y").asDouble();
        p->number = u.decodeValue("$number").asInteger();
        return p;
    }
};

// The previous field makes the type refer to itself, which lets the tests nest one object in
// another of its class and also build a cycle.
struct Formation : Archivable {
    std::string title;
    base::Bytes badge;
    std::shared_ptr<Placement> captain;
    std::vector<std::shared_ptr<Placement>> players;
    std::shared_ptr<Formation> previous;
    std::string archiveClassName() const override { return "Formation"; }
    void encode(KeyedArchiver& a) const override {
        a.encodeValue("title", title);
        a.encodeValue("badge", badge);
        a.encodeObject("captain", captain);
        a.encodeObjects("players", players);
        a.encodeObject("previous", previous);
    }
    static std::shared_ptr<Archivable> decode(KeyedUnarchiver& u) {
        auto f = std::make_shared<Formation>();
        f->title = u.decodeValue("title").asString();
        f->badge = u.decodeValue("badge").asData();
        f->captain = u.decodeObjectOfClass<Placement>("captain");
        f->players = u.decodeObjectsOfClass<Placement>("players");
        f->previous = u.decodeObjectOfClass<Formation>("previous");
        return f;
    }
};

std::shared_ptr<Placement> placement(std::string name, double x, double y, std::int64_t number) {
    auto p = std::make_shared<Placement>();
    p->name = std::move(name);
    p->x = x;
    p->y = y;
    p->number = number;
    return p;
}

class KeyedArchiveTest : public uitest::Fixture {
protected:
    // Registration outlives a single test. DecoderThatGivesUpFailsTheWhole replaces the Placement
    // decoder, and registering again here puts the normal one back for the tests that follow.
    void SetUp() override {
        Fixture::SetUp();
        KeyedUnarchiver::registerClass("Placement", &Placement::decode);
        KeyedUnarchiver::registerClass("Formation", &Formation::decode);
    }
    static Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }
};

void expectSame(const Placement& a, const Placement& b) {
    EXPECT_EQ(a.name, b.name);
    // The doubles are compared exactly, so the text form must keep them bit for bit, 0.1 included.
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.number, b.number);
}

TEST_F(KeyedArchiveTest, ObjectGraphRoundTrips) {
    Formation f;
    f.title = "4-4-2 主力";
    f.badge = {0, 1, 255};
    f.captain = placement("队长", 0.5, 0.25, 10);
    // The captain is also the second player, so the same object is encoded twice; the checks
    // compare values, not identity. The angle brackets need escaping in the XML, and -9 covers a
    // negative integer.
    f.players = {placement("门将", 0.5, 0.9, 1), f.captain, placement("前锋 <9>", 0.1, 0.1, -9)};
    f.previous = std::make_shared<Formation>();
    // Its captain stays null and its players empty, and both must come back that way: a null field
    // is allowed.
    f.previous->title = "旧阵型";

    auto data = KeyedArchiver::archivedData(f);
    ASSERT_TRUE(data);
    auto back = KeyedUnarchiver::unarchive<Formation>(*data);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title, f.title);
    EXPECT_EQ(back->badge, f.badge);
    ASSERT_TRUE(back->captain);
    expectSame(*back->captain, *f.captain);
    ASSERT_EQ(back->players.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) expectSame(*back->players[i], *f.players[i]);
    ASSERT_TRUE(back->previous);
    EXPECT_EQ(back->previous->title, "旧阵型");
    EXPECT_FALSE(back->previous->captain);
    EXPECT_TRUE(back->previous->players.empty());
}

TEST_F(KeyedArchiveTest, ListOfObjectsRoundTrips) {
    std::vector<std::shared_ptr<Placement>> line{placement("a", 1, 2, 3), placement("b", 4, 5, 6)};
    auto data = KeyedArchiver::archivedData(line);
    ASSERT_TRUE(data);
    auto back = KeyedUnarchiver::unarchiveList<Placement>(*data);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    expectSame(*(*back)[1], *line[1]);
    auto empty = KeyedArchiver::archivedData(std::vector<std::shared_ptr<Placement>>{});
    ASSERT_TRUE(empty);
    // An empty list must give an optional that holds an empty vector; an empty optional would
    // compare unequal.
    EXPECT_EQ(KeyedUnarchiver::unarchiveList<Placement>(*empty), std::vector<std::shared_ptr<Placement>>{});
    // A single object is not a list, nor the other way round.
    EXPECT_FALSE(KeyedUnarchiver::unarchiveObjects(*KeyedArchiver::archivedData(*line[0])));
    EXPECT_FALSE(KeyedUnarchiver::unarchiveObject(*data));
}

TEST_F(KeyedArchiveTest, CyclesAndNullElementsFailToArchive) {
    auto f = std::make_shared<Formation>();
    f->previous = f;
    EXPECT_FALSE(KeyedArchiver::archivedData(*f));
    f->previous = nullptr;  // break the cycle so it is freed

    Formation g;
    // A null inside a list is refused, although a null in a single object field is accepted.
    g.players = {placement("a", 0, 0, 1), nullptr};
    EXPECT_FALSE(KeyedArchiver::archivedData(g));
}

TEST_F(KeyedArchiveTest, CorruptOrUnknownDataGivesNothing) {
    Formation f;
    f.captain = placement("c", 1, 1, 1);
    f.players = {placement("p", 0, 0, 2)};
    auto good = KeyedArchiver::archivedData(f);
    ASSERT_TRUE(good);
    std::string text(good->begin(), good->end());
    // Changes the first match only. A pattern that no longer occurs is reported, since the
    // unchanged archive would then be decoded as valid.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = text;
        auto at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) t.replace(at, from.size(), to);
        return bytes(t);
    };
    auto plist = [](const Value& v) {
        auto t = base::PropertyList::serialize(v);
        return Bytes(t->begin(), t->end());
    };
    // The replaced() edits leave well-formed XML, so that an archive rule is what fails. The
    // players case gives that key a string and moves the old array to the key zz. The unknown
    // class in a list is a second $class after the name, and the property-list reader keeps the
    // later of two equal keys. One tab before a value means the top dictionary, two the object
    // inside it.
    struct Case {
        const char* why;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"garbage", {0xde, 0xad, 0xbe, 0xef, 0, '<'}},
        {"truncated", Bytes(good->begin(), good->begin() + std::ptrdiff_t(good->size() / 2))},
        {"not an archive", plist(base::Dictionary{{"a", 1}})},
        {"another archiver", replaced("<string>KeyedArchive</string>", "<string>Other</string>")},
        {"another version", replaced("<key>$version</key>\n\t<integer>1</integer>", "<key>$version</key><integer>2</integer>")},
        {"unknown class at the top", replaced("<string>Formation</string>", "<string>Ghost</string>")},
        {"unknown class in a list", replaced("<string>p</string>", "<string>p</string><key>$class</key><string>Ghost</string>")},
        {"class marker not a text", replaced("<string>Formation</string>", "<integer>3</integer>")},
        {"list field not a list", replaced("<key>players</key>\n\t\t<array>", "<key>players</key><string>x</string><key>zz</key><array>")},
        // The captain comes first: keys are sorted.
        {"object field of the wrong class", replaced("<string>Placement</string>", "<string>Formation</string>")},
    };
    for (const auto& c : cases) EXPECT_FALSE(KeyedUnarchiver::unarchive<Formation>(c.data)) << c.why;
    // The untouched archive still decodes, so the cases fail for their own reason.
    EXPECT_TRUE(KeyedUnarchiver::unarchive<Formation>(*good));
}

TEST_F(KeyedArchiveTest, DecoderThatGivesUpFailsTheWhole) {
    // Refuses one object by name and passes the others to the normal decoder, so a null result
    // from within a list is what has to fail the whole.
    KeyedUnarchiver::registerClass("Placement", [](KeyedUnarchiver& u) -> std::shared_ptr<Archivable> {
        if (u.decodeValue("name").asString() == "bad") return nullptr;
        return Placement::decode(u);
    });
    Formation f;
    f.players = {placement("ok", 0, 0, 1), placement("bad", 0, 0, 2)};
    EXPECT_FALSE(KeyedUnarchiver::unarchive<Formation>(*KeyedArchiver::archivedData(f)));
    // Without the refused placement the same decoder succeeds, which ties the failure above to the
    // null.
    f.players.pop_back();
    EXPECT_TRUE(KeyedUnarchiver::unarchive<Formation>(*KeyedArchiver::archivedData(f)));
}

}  // namespace
