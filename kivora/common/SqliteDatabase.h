#pragma once
// A thin wrapper of one SQLite connection: statements with positional ("?") or named (":name")
// parameters, rows as dictionaries keyed by column name, and transactions. Values are only ever
// bound, never spliced into the statement text. Prepared statements are kept for reuse while the
// connection is open.
//
// Not safe for two threads at once: whoever shares a connection serialises its use, holding the
// same lock across a statement and the reading of its rows (and across a whole transaction).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Value.h"

typedef struct sqlite3_stmt sqlite3_stmt;

class SqliteDatabase {
public:
    // Columns by name: integers, reals, texts, data; a NULL column is a null value.
    using Row = base::Dictionary;
    using Rows = std::vector<Row>;

    explicit SqliteDatabase(std::filesystem::path path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Opens (creating the file when missing); true at once when already open.
    bool open();
    void close();
    bool isOpen() const;

    // One statement. Positional: exactly one argument per "?". Named: every parameter of the
    // statement must have an entry of its name (without the ':'); a missing one means the
    // statement is not run. Texts are bound as text, data as blobs, dates as seconds since 1970;
    // a list or dictionary cannot be bound. False on any failure (see lastErrorMessage).
    bool executeUpdate(std::string_view sql, const base::List& arguments = {});
    bool executeUpdateWithParameters(std::string_view sql, const base::Dictionary& parameters);
    // Every row of the result in order; nothing when the statement failed.
    std::optional<Rows> executeQuery(std::string_view sql, const base::List& arguments = {});
    std::optional<Rows> executeQueryWithParameters(std::string_view sql, const base::Dictionary& parameters);

    bool beginTransaction();
    bool commit();
    bool rollback();
    // True while a transaction is open; false again once SQLite has rolled one back by itself
    // after an error (a full disk, an I/O error).
    bool inTransaction() const;

    std::string lastErrorMessage() const;

    // A prepared statement of the connection, for a caller that runs the same statement many
    // times (a batch of writes) and binds by position without a lookup per run. Owned by the
    // connection: valid until it closes.
    class Statement {
    public:
        explicit Statement(sqlite3_stmt* statement) : statement_(statement) {}
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        sqlite3_stmt* get() const { return statement_; }
        int parameterCount() const;
        // The parameter's name without its ':', '@' or '$'; "" for a positional one.
        std::string_view parameterName(int index) const;

        // Positions count from 1. A text is bound without a copy: it must outlive the next run.
        bool bindNull(int index);
        bool bind(int index, std::int64_t value);
        bool bind(int index, double value);
        bool bindText(int index, std::string_view text);
        // Any value as the wrapper binds it (copied); false for a list or a dictionary.
        bool bind(int index, const base::Value& value);

        // Leaves the statement ready for its next use whatever happened in this one.
        void reset();

    private:
        sqlite3_stmt* statement_;
    };

    // The cached statement of the text, prepared when first asked for; nullptr (and
    // lastErrorMessage) when it cannot be.
    Statement* prepared(std::string_view sql);
    // Runs a statement of prepared() with the values bound to it, to its end, rows ignored; the
    // bindings stay for the next run. False on failure (see lastErrorMessage).
    bool execute(Statement& statement);

private:
    struct Connection;

    Statement* prepare(std::string_view sql);
    // The prepared statement with every parameter bound; nullptr (and lastError_) otherwise.
    Statement* bound(std::string_view sql, const base::List& arguments);
    Statement* bound(std::string_view sql, const base::Dictionary& parameters);
    bool run(Statement& statement, Rows* rows);

    std::filesystem::path path_;
    std::unique_ptr<Connection> connection_;
    std::string lastError_;
};
