/*
 * Runs the area store against real database files in the test sandbox, and covers the launch time
 * and the position table as well. Most cases go through the shared instance, which the fixture
 * forgets before and after each test so that no case sees another's database. Where the store's
 * own answer could hide a fault, a second raw connection reads or alters the same file. The last
 * case runs a writer thread against a reader to check that batches appear whole.
 */
#include "kivora/common/LocationUtil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <thread>

#include "base/Sandbox.h"
#include "base/UserDefaults.h"
#include "kivora/common/SqliteDatabase.h"
#include "kivora/model/ModelLocation.h"
#include "testing/core/Fixture.h"
#include "ui/Image.h"

namespace {

using Locations = std::vector<std::shared_ptr<ModelLocation>>;

// Takes its arguments in the order of the table's columns; an empty name gives a record the store
// refuses.
std::shared_ptr<ModelLocation> area(std::int64_t id, std::string name, std::int64_t belong, std::int64_t level) {
    auto location = std::make_shared<ModelLocation>();
    location->locationId = id;
    location->area = std::move(name);
    location->belong = belong;
    location->level = level;
    return location;
}

std::vector<std::string> names(const Locations& locations) {
    std::vector<std::string> out;
    for (const auto& l : locations) out.push_back(l->area);
    return out;
}

// Two provinces with their cities and one district.
Locations sampleTree() {
    // The provinces are listed in the order the child query is later expected to return them.
    return {area(110000, "北京", 0, 1),   area(310000, "上海", 0, 1),   area(440000, "广东", 0, 1),
            area(440100, "广州", 440000, 2), area(440300, "深圳", 440000, 2), area(440305, "南山区", 440300, 3)};
}

class LocationUtilTest : public uitest::Fixture {
protected:
    void SetUp() override {
        uitest::Fixture::SetUp();
        // Comes after the base set-up, so the next shareInstance() makes its instance in this
        // test's environment.
        LocationUtil::resetSharedInstanceForTesting();
    }
    void TearDown() override {
        // The reverse order of SetUp(): the slot lets go of its database before the base fixture
        // tears down.
        LocationUtil::resetSharedInstanceForTesting();
        uitest::Fixture::TearDown();
    }

    // Every stored row, straight from the file.
    std::size_t rowsWithId(std::int64_t id) {
        // Counts through a separate connection, because locationWithLocationId() returns only the
        // first match and would hide a duplicate.
        SqliteDatabase raw(LocationUtil::filePath());
        EXPECT_TRUE(raw.open());
        auto rows = raw.executeQuery("SELECT * FROM Location WHERE locationId=?", {base::Value(static_cast<long long>(id))});
        return rows ? rows->size() : 0;
    }
};

TEST_F(LocationUtilTest, LaunchTimeIsZeroUntilTheFirstDownloadThenItsMilliseconds) {
    EXPECT_EQ(LocationUtil::getLaunchTime(), "0");
    LocationUtil::saveLaunchTime(std::nullopt);
    EXPECT_EQ(LocationUtil::getLaunchTime(), "0");

    auto util = LocationUtil::shareInstance();
    ASSERT_TRUE(util);
    const LocationBatchResult batch = util->insertWithLocations(sampleTree());
    ASSERT_TRUE(batch.committed);
    // The 123 milliseconds show that the part below a second survives both the storing and the
    // formatting.
    const auto moment = base::Date(std::chrono::milliseconds(1450137600123));
    LocationUtil::saveLaunchTime(moment);
    EXPECT_EQ(LocationUtil::getLaunchTime(), "1450137600123");
    EXPECT_EQ(base::UserDefaults::standard().objectForKey(LocationUtil::kLaunchTimeKey), base::Value(moment));
    // No date leaves the last one.
    LocationUtil::saveLaunchTime(std::nullopt);
    EXPECT_EQ(LocationUtil::getLaunchTime(), "1450137600123");
    // Anything but a date under the key reads as no download.
    base::UserDefaults::standard().setString(LocationUtil::kLaunchTimeKey, "1450137600123");
    // The text is the right number, but only the stored type counts.
    EXPECT_EQ(LocationUtil::getLaunchTime(), "0");
}

TEST_F(LocationUtilTest, AnswersTheTreeQueries) {
    auto util = LocationUtil::shareInstance();
    ASSERT_TRUE(util);
    EXPECT_TRUE(std::filesystem::exists(base::Sandbox::documents() / "Location.db"));
    EXPECT_TRUE(util->isTableOK());
    EXPECT_TRUE(util->insertWithLocations(sampleTree()).allWritten());

    EXPECT_EQ(names(util->childrenWithLocationId(0)), (std::vector<std::string>{"北京", "上海", "广东"}));
    EXPECT_EQ(names(util->childrenWithLocationId(440000)), (std::vector<std::string>{"广州", "深圳"}));
    // The sample tree has no record whose parent is 110000.
    EXPECT_TRUE(util->childrenWithLocationId(110000).empty());
    EXPECT_TRUE(util->childrenWithLocationId(-1).empty());

    auto district = util->locationWithLocationId(440305);
    ASSERT_TRUE(district);
    EXPECT_EQ(district->area, "南山区");
    EXPECT_EQ(district->belong, 440300);
    EXPECT_EQ(district->level, 3);
    auto city = util->parentWithChild(district);
    ASSERT_TRUE(city);
    EXPECT_EQ(city->area, "深圳");
    auto province = util->parentWithChild(city);
    ASSERT_TRUE(province);
    EXPECT_EQ(province->locationId, 440000);
    EXPECT_FALSE(util->parentWithChild(province));  // belong 0 is no record
    EXPECT_FALSE(util->parentWithChild(nullptr));
    EXPECT_FALSE(util->locationWithLocationId(999999));

    // Named through the database's look-up: a district stops after its city.
    const auto parents = LocationUtil::sharedParentLookup();
    ASSERT_TRUE(parents);
    EXPECT_EQ(district->areaName(parents), "深圳 南山区");
    EXPECT_EQ(city->areaName(parents), "广东 深圳");
    EXPECT_EQ(province->areaName(parents), "广东");
    // The overload taking a reference must find the same city as the one taking a pointer.
    EXPECT_EQ(util->parentWithChild(*district)->locationId, 440300);

    // The rows are in the file: a new connection, as after a restart, reads them.
    LocationUtil::resetSharedInstanceForTesting();
    util.reset();
    // make() builds a separate instance outside the shared slot, so these rows can only have come
    // from the file.
    auto again = LocationUtil::make();
    ASSERT_TRUE(again);
    // The three provinces, the records whose parent is 0.
    EXPECT_EQ(again->childrenWithLocationId(0).size(), 3u);
}

TEST_F(LocationUtilTest, WritingAStoredIdReplacesItsRow) {
    auto util = LocationUtil::shareInstance();
    ASSERT_TRUE(util);
    ASSERT_TRUE(util->insertWithLocation(area(440300, "深圳", 440000, 2)));
    ASSERT_TRUE(util->insertWithLocation(area(440300, "深圳市", 440000, 2)));
    // The same id twice within one batch: the later record wins.
    ASSERT_TRUE(util->insertWithLocations({area(110000, "北京", 0, 1), area(110000, "北京市", 0, 1)}).allWritten());

    // Without the delete before each insert there would be two rows for this id, and also for
    // 110000, whose first row was written earlier in the same transaction.
    EXPECT_EQ(rowsWithId(440300), 1u);
    EXPECT_EQ(rowsWithId(110000), 1u);
    EXPECT_EQ(util->locationWithLocationId(440300)->area, "深圳市");
    EXPECT_EQ(names(util->childrenWithLocationId(0)), (std::vector<std::string>{"北京市"}));
}

TEST_F(LocationUtilTest, ABadRecordIsSkippedAndTheRestOfTheBatchCommitted) {
    auto util = LocationUtil::shareInstance();
    ASSERT_TRUE(util);
    // Stored beforehand, so that the nameless record for the same id in the batch has a row it
    // could damage.
    ASSERT_TRUE(util->insertWithLocation(area(310000, "上海", 0, 1)));

    // No area name, a missing record, and a nameless record for a stored id, among good ones.
    const Locations batch = {area(110000, "北京", 0, 1), area(120000, "", 0, 1), nullptr,
                             area(310000, "", 0, 1), area(440000, "广东", 0, 1)};
    const LocationBatchResult result = util->insertWithLocations(batch);
    EXPECT_TRUE(result.committed);
    // The batch is committed, yet a single skipped record is enough to make this false.
    EXPECT_FALSE(result.allWritten());
    // 北京 and 广东 are written. The nameless 120000, the null entry and the nameless 310000 make up
    // the three skipped.
    EXPECT_EQ(result.written, 2u);
    EXPECT_EQ(result.skipped, 3u);
    // 上海 comes first because its row was there before the batch and was not removed and written
    // again.
    EXPECT_EQ(names(util->childrenWithLocationId(0)), (std::vector<std::string>{"上海", "北京", "广东"}));
    EXPECT_FALSE(util->locationWithLocationId(120000));
    // A record that cannot be written leaves the stored row of its id alone.
    EXPECT_EQ(util->locationWithLocationId(310000)->area, "上海");

    // What a batch skips, the single insert reports as false.
    EXPECT_FALSE(util->insertWithLocation(area(310000, "", 0, 1)));
    EXPECT_FALSE(util->insertWithLocation(nullptr));
    EXPECT_EQ(util->locationWithLocationId(310000)->area, "上海");

    const LocationBatchResult empty = util->insertWithLocations({});
    // With no records the transaction is still begun and committed, so an empty download counts as
    // completed.
    EXPECT_TRUE(empty.committed);
    EXPECT_TRUE(empty.allWritten());
}

TEST_F(LocationUtilTest, ABatchTheDatabaseRefusesIsNotCommittedAndKeepsNothing) {
    auto util = LocationUtil::shareInstance();
    ASSERT_TRUE(util);
    // This row is the one expected to survive under the table's new name.
    ASSERT_TRUE(util->insertWithLocation(area(110000, "北京", 0, 1)));
    {
        // Another connection takes the table away under the open one.
        SqliteDatabase other(LocationUtil::filePath());
        ASSERT_TRUE(other.open());
        ASSERT_TRUE(other.executeUpdate("ALTER TABLE Location RENAME TO Elsewhere"));
    }
    const LocationBatchResult result = util->insertWithLocations(sampleTree());
    // The statements name a table that is gone, so the first record comes back as Failed and the
    // batch is rolled back.
    EXPECT_FALSE(result.committed);
    EXPECT_FALSE(result.allWritten());
    EXPECT_EQ(result.written, 0u);
    // The query fails here, and the store gives a failed query as an empty list.
    EXPECT_TRUE(util->childrenWithLocationId(0).empty());
    {
        SqliteDatabase other(LocationUtil::filePath());
        ASSERT_TRUE(other.open());
        auto rows = other.executeQuery("SELECT * FROM Elsewhere");
        ASSERT_TRUE(rows);
        // Only the row from before the batch; none of the six sample records got through.
        EXPECT_EQ(rows->size(), 1u);
    }
}

TEST_F(LocationUtilTest, NoSharedInstanceWhenTheDatabaseCannotBeOpened) {
    struct Case {
        const char* what;
        // Damages a fresh Documents directory in one particular way before the store is asked to
        // open.
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"Documents is a file",
         [] {
             // With a plain file in place of the directory, the database file can be neither found
             // nor created.
             std::filesystem::remove_all(base::Sandbox::documents());
             std::ofstream(base::Sandbox::documents()) << "in the way";
         }},
        {"the file holds no database",
         [] { std::ofstream(LocationUtil::filePath()) << std::string(4096, 'x'); }},
    };
    for (const auto& c : cases) {
        // The case before may have left a file where the directory belongs, so the place is
        // cleared and rebuilt each time.
        std::filesystem::remove_all(base::Sandbox::documents());
        std::filesystem::create_directories(base::Sandbox::documents());
        c.spoil();
        // Otherwise the failure remembered from the case before would answer, without this one
        // being tried.
        LocationUtil::resetSharedInstanceForTesting();
        EXPECT_FALSE(LocationUtil::shareInstance()) << c.what;
        // The second call gets the remembered failure, while make() below tries the file again and
        // has to fail by itself.
        EXPECT_FALSE(LocationUtil::shareInstance()) << c.what << " (asked again)";
        EXPECT_FALSE(LocationUtil::make()) << c.what;
    }
    // The launch time does not depend on the database.
    LocationUtil::saveLaunchTime(base::Date(std::chrono::seconds(1)));
    // One second after the epoch, in milliseconds.
    EXPECT_EQ(LocationUtil::getLaunchTime(), "1000");
}

TEST_F(LocationUtilTest, PositionTable) {
    struct Case {
        std::int64_t index;
        const char* label;
        const char* code;
        const char* icon;  // nullptr: no image
    };
    // Written out in full instead of taken from the store, so a reordered or missing row shows up.
    // The smallest 64-bit value becomes 2^63 as an unsigned number, which is still outside the
    // table.
    const Case cases[] = {
        {0, "CF前锋", "CF", "icon－ZhenRong－CF"},
        {1, "LWF左边前", "LWF", "icon－ZhenRong－LWF"},
        {2, "RWF右边前", "RWF", "icon－ZhenRong－RWF"},
        {3, "CMF进攻型中场", "CMF", "icon－ZhenRong－CMF"},
        {4, "DMF防守型中场", "DMF", "icon－ZhenRong－DMF"},
        {5, "DMF防守型中场", "DMF", "icon－ZhenRong－DMF"},
        {6, "LB左边后卫", "LB", "icon－ZhenRong－LB"},
        {7, "CB中后卫", "CB", "icon－ZhenRong－CB"},
        {8, "CB中后卫", "CB", "icon－ZhenRong－CB"},
        {9, "RB右边后卫", "RB", "icon－ZhenRong－RB"},
        {10, "GK守门员", "GK", "icon－ZhenRong－GK"},
        {11, "", "无", nullptr},
        {-1, "", "无", nullptr},
        {std::numeric_limits<std::int64_t>::min(), "", "无", nullptr},
    };
    auto util = LocationUtil::shareInstance();
    ASSERT_TRUE(util);
    for (const auto& c : cases) {
        EXPECT_EQ(util->getPositionByid(c.index), c.label) << c.index;
        EXPECT_EQ(util->getPositionTitleByPositonId(c.index), c.code) << c.index;
        auto icon = util->getPositionIconById(c.index);
        if (c.icon) {
            // Stops the test on a missing image, since the next line uses the pointer.
            ASSERT_TRUE(icon) << c.index;
            EXPECT_EQ(icon->name(), c.icon);
        } else {
            EXPECT_FALSE(icon) << c.index;
        }
    }
    // The separators are U+FF0D FULLWIDTH HYPHEN-MINUS, byte for byte.
    EXPECT_EQ(util->getPositionIconById(0)->name(), "icon\xEF\xBC\x8DZhenRong\xEF\xBC\x8D" "CF");
}

// Every batch rewrites the same 300 children of parent 1 and marks them with its own batch number
// as level. A read that fell between two writes would then show a wrong row count or two different
// levels.
TEST_F(LocationUtilTest, MainThreadReadsWhileABackgroundBatchWrites) {
    constexpr int kBatches = 20;
    constexpr int kChildren = 300;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        // The writer may be the first to ask for the shared instance.
        auto util = LocationUtil::shareInstance();
        // Without an instance the loop is passed over, but `done` is still set and the reader can
        // stop.
        for (int batch = 1; util && batch <= kBatches; ++batch) {
            Locations children;
            // The ids run from 1000 to 1299 in every batch, so from the second batch on each write
            // replaces a row.
            for (int i = 0; i < kChildren; ++i) children.push_back(area(1000 + i, "区" + std::to_string(i), 1, batch));
            EXPECT_TRUE(util->insertWithLocations(children).allWritten());
        }
        done = true;
    });
    auto util = LocationUtil::shareInstance();
    ASSERT_TRUE(util);
    int reads = 0;
    std::size_t partialReads = 0;
    // The second condition makes sure of at least one read even when the writer finishes first.
    while (!done || reads == 0) {
        const Locations children = util->childrenWithLocationId(1);
        // A batch is seen whole or not at all: every row comes from the same batch.
        std::set<std::int64_t> levels;
        for (const auto& c : children) levels.insert(c->level);
        // An empty list is allowed, as the first batch may not be committed yet. Otherwise there
        // must be exactly 300 rows, all of one level.
        if ((!children.empty() && children.size() != static_cast<std::size_t>(kChildren)) || levels.size() > 1)
            ++partialReads;
        // Mixes the look-up by id in with the writes as well, going round the 300 ids; its result
        // is not checked.
        util->locationWithLocationId(1000 + reads % kChildren);
        ++reads;
    }
    // After this no other thread touches the store, so the final read must show the last batch.
    writer.join();
    EXPECT_EQ(partialReads, 0u) << "of " << reads << " reads";
    const Locations last = util->childrenWithLocationId(1);
    // 300 and not 20 · 300 = 6000, since each batch replaced the rows of the one before.
    ASSERT_EQ(last.size(), static_cast<std::size_t>(kChildren));
    // The level is the batch number, so 20 shows that the last batch is the one stored.
    EXPECT_EQ(last.front()->level, kBatches);
}

}  // namespace
