/*
 * Exercises the SQLite wrapper against a real database file that each test gets afresh with one
 * empty table t. The tests cover values going in and out, statements that must be refused, a
 * prepared statement used repeatedly, transactions, and a path that cannot be opened. Most of them
 * write through one call and read back through another, so an error in binding or in reading shows
 * up as a wrong row. Refusals are also checked by the row count, since a false result alone would
 * not show that nothing was written.
 */
#include "kivora/common/SqliteDatabase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

#include "testing/core/Fixture.h"

namespace {

using base::Dictionary;
using base::List;
using base::Value;

class SqliteDatabaseTest : public uitest::Fixture {
protected:
    void SetUp() override {
        uitest::Fixture::SetUp();
        db = std::make_unique<SqliteDatabase>(home() / "test.db");
        ASSERT_TRUE(db->open());
        ASSERT_TRUE(db->executeUpdate("CREATE TABLE t (id integer, name text, ratio real, data blob)"));
    }
    void TearDown() override {
        // Closes the connection before the base fixture is torn down.
        db.reset();
        uitest::Fixture::TearDown();
    }
    // A failed query counts as 0 too, so the tests that expect 0 rely on the table created in
    // SetUp.
    std::size_t rowCount() {
        auto rows = db->executeQuery("SELECT count(*) AS n FROM t");
        return rows ? static_cast<std::size_t>(rows->at(0).at("n").asInteger()) : 0;
    }

    std::unique_ptr<SqliteDatabase> db;
};

TEST_F(SqliteDatabaseTest, BindsValuesAndReadsRowsByColumnName) {
    // Quotes and statement text inside a value are data, never SQL.
    const std::string hostile = "x'); DROP TABLE t; --";
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t VALUES (?, ?, ?, ?)", {Value(1), Value(hostile), Value(0.5),
                                                                       Value(base::Bytes{0, 1, 2})}));
    // The id is 2^53 + 1, the first whole number a double cannot hold; reading it back unchanged
    // shows that integers never pass through one.
    ASSERT_TRUE(db->executeUpdateWithParameters("INSERT INTO t VALUES (:id, :name, :ratio, :data)",
                                                Dictionary{{"id", 9007199254740993LL}, {"name", "北京"},
                                                           {"ratio", Value()}, {"data", Value()}}));
    auto rows = db->executeQuery("SELECT * FROM t ORDER BY id");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    // The whole row is compared, so an extra or missing column would fail as well.
    EXPECT_EQ(rows->at(0), (Dictionary{{"id", 1}, {"name", hostile}, {"ratio", 0.5}, {"data", base::Bytes{0, 1, 2}}}));
    EXPECT_EQ(rows->at(1).at("id"), Value(9007199254740993LL));
    EXPECT_EQ(rows->at(1).at("name"), Value("北京"));
    EXPECT_TRUE(rows->at(1).at("ratio").isNull());

    auto named = db->executeQueryWithParameters("SELECT name FROM t WHERE id = :id", Dictionary{{"id", 1}});
    ASSERT_TRUE(named);
    ASSERT_EQ(named->size(), 1u);
    EXPECT_EQ(named->front().at("name"), Value(hostile));
    auto none = db->executeQuery("SELECT * FROM t WHERE id = ?", {Value(2)});
    // No match is still a success: the optional holds an empty list, unlike the nothing returned
    // on failure.
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST_F(SqliteDatabaseTest, RefusesStatementsItCannotBindFully) {
    struct Case {
        const char* what;
        std::function<bool()> run;
    };
    // The cases fail at different steps: the first five while arguments are matched and bound, the
    // last two while the text is prepared.
    const Case cases[] = {
        {"a named parameter without a value",
         [&] { return db->executeUpdateWithParameters("INSERT INTO t (id, name) VALUES (:id, :name)", {{"id", 1}}); }},
        {"a positional parameter in a named statement",
         [&] { return db->executeUpdateWithParameters("INSERT INTO t (id, name) VALUES (:id, ?)", {{"id", 1}}); }},
        {"too few arguments", [&] { return db->executeUpdate("INSERT INTO t (id, name) VALUES (?, ?)", {Value(1)}); }},
        {"too many arguments", [&] { return db->executeUpdate("INSERT INTO t (id) VALUES (?)", {Value(1), Value(2)}); }},
        {"a list as an argument", [&] { return db->executeUpdate("INSERT INTO t (id) VALUES (?)", {Value(List{1})}); }},
        {"two statements in one text",
         [&] { return db->executeUpdate("INSERT INTO t (id) VALUES (1); DELETE FROM t"); }},
        {"a broken statement", [&] { return db->executeUpdate("INSERT INTO nowhere VALUES (1)"); }},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.run()) << c.what;
        EXPECT_FALSE(db->lastErrorMessage().empty()) << c.what;
    }
    // Shows that the two-statement text was refused whole; had its first half run, there would be
    // a row with id 1.
    EXPECT_EQ(rowCount(), 0u);
    // A refusal leaves no binding behind for the next use of the same statement.
    EXPECT_TRUE(db->executeUpdateWithParameters("INSERT INTO t (id, name) VALUES (:id, :name)",
                                                {{"id", 2}, {"name", "b"}}));
    EXPECT_EQ(rowCount(), 1u);
    // The default empty argument list does not match the single "?", so the query is refused and
    // not run with NULL.
    EXPECT_FALSE(db->executeQuery("SELECT * FROM t WHERE id = ?"));
}

TEST_F(SqliteDatabaseTest, APreparedStatementRunsAgainWithNewValuesAndReportsAFailure) {
    // The index gives the test a failure that appears only while stepping, after preparing and
    // binding have succeeded.
    ASSERT_TRUE(db->executeUpdate("CREATE UNIQUE INDEX one_id ON t (id)"));
    // Mixes named and positional parameters. Positions follow their order in the text: :id is 1,
    // :name is 2 and "?" is 3.
    SqliteDatabase::Statement* insert = db->prepared("INSERT INTO t (id, name, ratio) VALUES (:id, :name, ?)");
    ASSERT_TRUE(insert);
    EXPECT_EQ(db->prepared("INSERT INTO t (id, name, ratio) VALUES (:id, :name, ?)"), insert);  // one per text
    ASSERT_EQ(insert->parameterCount(), 3);
    EXPECT_EQ(insert->parameterName(1), "id");
    EXPECT_EQ(insert->parameterName(2), "name");
    EXPECT_EQ(insert->parameterName(3), "");
    for (std::int64_t id : {1, 2}) {
        // bindText does not copy, so this string has to live until execute has returned; it does,
        // as both are in the same loop body.
        const std::string name = "区" + std::to_string(id);
        ASSERT_TRUE(insert->bind(1, id) && insert->bindText(2, name) && insert->bind(3, 0.25));
        ASSERT_TRUE(db->execute(*insert)) << db->lastErrorMessage();
    }
    // The same id again breaks the index: reported, and the statement stays usable.
    ASSERT_TRUE(insert->bind(1, std::int64_t{2}) && insert->bindNull(2) && insert->bind(3, Value("x")));
    // Id 2 was inserted by the loop above, so the unique index rejects this row.
    EXPECT_FALSE(db->execute(*insert));
    EXPECT_FALSE(db->lastErrorMessage().empty());
    // A list is turned down at binding, before any run, and the statement can still be bound
    // afterwards.
    EXPECT_FALSE(insert->bind(3, Value(List{1})));
    // All three are bound again because the failed run cleared them.
    ASSERT_TRUE(insert->bind(1, std::int64_t{3}) && insert->bindText(2, "北京") && insert->bindNull(3));
    EXPECT_TRUE(db->execute(*insert));

    auto rows = db->executeQuery("SELECT id, name, ratio FROM t ORDER BY id");
    ASSERT_TRUE(rows);
    // The ids are 1, 2 and 3: the rejected duplicate left no row and did not change the name of
    // row 2.
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ(rows->at(1), (Dictionary{{"id", 2}, {"name", "区2"}, {"ratio", 0.25}}));
    EXPECT_EQ(rows->at(2), (Dictionary{{"id", 3}, {"name", "北京"}, {"ratio", Value()}}));
    EXPECT_FALSE(db->prepared("SELECT * FROM nowhere"));
    EXPECT_FALSE(db->lastErrorMessage().empty());
}

TEST_F(SqliteDatabaseTest, TransactionsCommitOrRollBack) {
    ASSERT_TRUE(db->beginTransaction());
    EXPECT_TRUE(db->inTransaction());
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t (id) VALUES (?)", {Value(1)}));
    ASSERT_TRUE(db->rollback());
    EXPECT_FALSE(db->inTransaction());
    // The insert succeeded inside the transaction, so the zero comes from the rollback.
    EXPECT_EQ(rowCount(), 0u);

    ASSERT_TRUE(db->beginTransaction());
    ASSERT_TRUE(db->executeUpdate("INSERT INTO t (id) VALUES (?)", {Value(1)}));
    ASSERT_TRUE(db->commit());
    // Reopening reads the row from the file, which shows that the commit outlived the connection.
    // It also drops the cached statements, so the count below is prepared anew.
    db->close();
    ASSERT_TRUE(db->open());
    EXPECT_EQ(rowCount(), 1u);
}

TEST_F(SqliteDatabaseTest, AnUnopenablePathFailsWithoutCrashing) {
    // A plain file stands where a folder is needed, so SQLite cannot create the database beneath
    // it.
    const auto blocker = home() / "plain-file";
    std::ofstream(blocker) << "not a folder";
    SqliteDatabase under(blocker / "x.db");
    EXPECT_FALSE(under.open());
    EXPECT_FALSE(under.isOpen());
    EXPECT_FALSE(under.lastErrorMessage().empty());
    // With no connection each call fails at prepare() and returns its failure value.
    EXPECT_FALSE(under.executeUpdate("CREATE TABLE t (id integer)"));
    EXPECT_FALSE(under.executeQuery("SELECT 1"));
    EXPECT_FALSE(under.beginTransaction());
    EXPECT_FALSE(under.inTransaction());
}

}  // namespace
