/*
 * Checks the record's archive form from both sides. Real records go through archiveList and
 * unarchiveList, while Partial objects pose as records under the same class name to bring in
 * missing keys and wrong types. The last test covers building a record from a member.
 */
#include "kivora/formation/KRFormationPlayerModel.h"

#include <gtest/gtest.h>

#include "kivora/model/ModelUser.h"

namespace {

using Record = std::shared_ptr<KRFormationPlayerModel>;

// The coordinates default to 0, the same as in a fresh record.
Record record(std::optional<std::string> id, std::optional<std::string> name, std::optional<std::string> picture,
              float x = 0, float y = 0) {
    auto r = std::make_shared<KRFormationPlayerModel>();
    r->playerId = std::move(id);
    r->playerName = std::move(name);
    r->playerImageUrl = std::move(picture);
    r->relativeX = x;
    r->relativeY = y;
    return r;
}

// Writes only the fields it is given, under the record's class name: what an older or foreign
// writer may have left in the store.
struct Partial : base::Archivable {
    // Written in this order and with no defaults added, so a key left out here is truly missing
    // from the archive.
    std::vector<std::pair<std::string, base::Value>> fields;
    std::string archiveClassName() const override { return KRFormationPlayerModel::kClassName; }
    void encode(base::KeyedArchiver& a) const override {
        for (const auto& [key, value] : fields) a.encodeValue(key, value);
    }
};

// Archives the objects directly, since archiveList takes only real records, then reads them back
// through the record's own unarchiveList. Nothing comes back if either half fails.
std::optional<std::vector<Record>> throughArchive(const std::vector<const base::Archivable*>& objects) {
    auto bytes = base::KeyedArchiver::archivedData(objects);
    if (!bytes) return std::nullopt;
    return KRFormationPlayerModel::unarchiveList(*bytes);
}

TEST(FormationRecord, ARoundTripKeepsEachFieldAndGivesAnAbsentNameTheEmptyText) {
    const std::vector<Record> list = {
        record("101", "陈志远", "upload/101.png", 0.5f, 0.25f),
        record("102", std::nullopt, "upload/102.png", 0.125f, 0.75f),  // no name
        record(std::nullopt, "空位", std::nullopt, 1, 0.5f),             // no id, no picture
        record("", std::nullopt, std::nullopt),                          // an empty marker: no coordinates either
    };
    auto bytes = KRFormationPlayerModel::archiveList(list);
    ASSERT_TRUE(bytes);
    // The absent name became "" on the records themselves.
    EXPECT_EQ(list[1]->playerName, "");
    EXPECT_EQ(list[3]->playerName, "");
    auto back = KRFormationPlayerModel::unarchiveList(*bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), list.size());
    // The originals are compared after archiving, so records 1 and 3 already hold "" as their name
    // and match what was read.
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& a = *list[i];
        const auto& b = *(*back)[i];
        EXPECT_EQ(b.playerId, a.playerId);
        EXPECT_EQ(b.playerName, a.playerName);
        EXPECT_EQ(b.playerImageUrl, a.playerImageUrl);
        EXPECT_FLOAT_EQ(b.relativeX, a.relativeX);
        EXPECT_FLOAT_EQ(b.relativeY, a.relativeY);
    }
    // Absent and empty ids differ after the trip: record 2 has no id at all, while record 3 has ""
    // and is turned down only by hasPlayerId.
    EXPECT_FALSE((*back)[2]->playerId);
    EXPECT_FALSE((*back)[2]->playerImageUrl);
    EXPECT_FALSE((*back)[3]->hasPlayerId());
    EXPECT_TRUE((*back)[0]->hasPlayerId());
    // An empty list is a list, not nothing.
    auto none = KRFormationPlayerModel::archiveList({});
    ASSERT_TRUE(none);
    auto empty = KRFormationPlayerModel::unarchiveList(*none);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(FormationRecord, MissingKeysReadAsZeroOrAbsentAndAFieldOfAnotherTypeSpoilsTheList) {
    KRFormationPlayerModel::archiveList({});  // the decoder is registered by the record's own use
    Partial nameOnly;
    nameOnly.fields = {{"playerName", base::Value("老王")}};
    Partial nothing;
    auto back = throughArchive({&nameOnly, &nothing});
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[0]->playerName, "老王");
    EXPECT_EQ((*back)[0]->relativeX, 0);
    EXPECT_EQ((*back)[0]->relativeY, 0);
    EXPECT_FALSE((*back)[0]->playerId);
    // The name stays absent here because the change to "" belongs to the record's own encode,
    // which Partial replaces.
    EXPECT_FALSE((*back)[1]->playerName);

    // Each value is of a type its field does not take: text for a coordinate, and a whole number,
    // a boolean and a fraction for texts.
    const std::pair<const char*, base::Value> wrong[] = {
        {"relativeX", base::Value("0.5")},
        {"playerId", base::Value(101)},
        {"playerName", base::Value(true)},
        {"playerImageUrl", base::Value(1.5)},
    };
    for (const auto& [key, value] : wrong) {
        Partial bad;
        bad.fields = {{key, value}};
        // The first object is sound and was read back above, so a refusal here shows that one bad
        // record costs the whole list.
        EXPECT_FALSE(throughArchive({&nameOnly, &bad})) << key;
    }
    // Neither a few stray bytes nor no bytes at all count as a list, unlike the archived empty
    // list in the round trip test.
    EXPECT_FALSE(KRFormationPlayerModel::unarchiveList(base::Bytes{'b', 'p', 'l', 'i', 's', 't'}));
    EXPECT_FALSE(KRFormationPlayerModel::unarchiveList({}));
}

TEST(FormationRecord, AMemberGivesItsIdNameAndPicturePath) {
    ModelUser member;
    member.usersId = 1002;
    member.userName = "王浩然";
    member.userImage = "images/users/1002.png";
    auto r = KRFormationPlayerModel::fromUser(member);
    // The member's numeric id becomes decimal text in the record.
    EXPECT_EQ(r->playerId, "1002");
    EXPECT_EQ(r->playerName, "王浩然");
    EXPECT_EQ(r->playerImageUrl, "images/users/1002.png");
    EXPECT_EQ(r->relativeX, 0);
    EXPECT_EQ(r->relativeY, 0);
}

}  // namespace
