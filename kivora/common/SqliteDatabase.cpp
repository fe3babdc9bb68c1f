/*
 * Runs SQL on one SQLite connection through a cache of prepared statements keyed by their text.
 * The execute calls go through bound(), which gets the statement from prepare() and fills every
 * parameter, and then run(), which steps it to the end, collects rows if asked and resets it. A
 * caller may instead take a statement from prepared(), bind it by position and pass it to
 * execute(), which keeps the bindings after a success. Failures in these calls leave their text in
 * lastError_. The connection owns all statements, so close() ends every pointer handed out.
 */
#include "kivora/common/SqliteDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

// is_transparent, here and in std::equal_to<>, lets the cache be searched with a string_view
// without building a std::string for each lookup.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Decides whether the text after the first statement may be ignored. "; \n" passes; a trailing SQL
// comment does not, as its characters are not separators.
bool onlySeparatorsIn(const char* text) {
    for (; *text; ++text)
        if (*text != ';' && *text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') return false;
    return true;
}

base::Value columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return base::Value(static_cast<long long>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT: return base::Value(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        // The text is fetched before its length, so that the length is that of the UTF-8 form.
        // Using the length also keeps any zero bytes inside the text.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return base::Value(std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column))));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, column));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
        // SQLite returns a null pointer for a blob of length zero, which becomes empty data and
        // not a null value.
        return base::Value(bytes ? base::Bytes(bytes, bytes + size) : base::Bytes());
    }
    default: return base::Value();
    }
}

}  // namespace

SqliteDatabase::Statement::~Statement() { sqlite3_finalize(statement_); }

int SqliteDatabase::Statement::parameterCount() const { return sqlite3_bind_parameter_count(statement_); }

std::string_view SqliteDatabase::Statement::parameterName(int index) const {
    const char* name = sqlite3_bind_parameter_name(statement_, index);
    // A plain "?" has no name in SQLite, which reports it as a null pointer.
    if (!name || !name[0]) return {};
    return std::string_view(name + 1);
}

// sqlite3_reset alone keeps the bound values, so they are cleared separately. Its result is
// ignored because it only repeats the error of the last step.
void SqliteDatabase::Statement::reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

bool SqliteDatabase::Statement::bindNull(int index) { return sqlite3_bind_null(statement_, index) == SQLITE_OK; }

bool SqliteDatabase::Statement::bind(int index, std::int64_t value) {
    return sqlite3_bind_int64(statement_, index, value) == SQLITE_OK;
}

bool SqliteDatabase::Statement::bind(int index, double value) {
    return sqlite3_bind_double(statement_, index, value) == SQLITE_OK;
}

bool SqliteDatabase::Statement::bindText(int index, std::string_view text) {
    // SQLITE_STATIC makes SQLite keep the pointer and read the bytes during the run. A view whose
    // data() is null binds NULL, not an empty text.
    return sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}

bool SqliteDatabase::Statement::bind(int index, const base::Value& value) {
    using Type = base::Value::Type;
    switch (value.type()) {
    case Type::Null: return bindNull(index);
    case Type::Bool:
    case Type::Integer: return bind(index, static_cast<std::int64_t>(value.asInteger()));
    case Type::Double: return bind(index, value.asDouble());
    case Type::Text: {
        // This copy dies when the function returns, so SQLITE_TRANSIENT has SQLite take its own;
        // the data case below does the same.
        const std::string text = value.asString();
        return sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) ==
               SQLITE_OK;
    }
    case Type::Data: {
        const base::Bytes data = value.asData();
        return sqlite3_bind_blob64(statement_, index, data.data(), data.size(), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    case Type::Date: {
        // Counting in double keeps fractions: a time 1.5 seconds after the epoch is stored as the
        // real 1.5.
        const std::chrono::duration<double> seconds = value.asDate().time_since_epoch();
        return bind(index, seconds.count());
    }
    case Type::List:
    case Type::Dictionary: return false;
    }
    return false;
}

struct SqliteDatabase::Connection {
    sqlite3* db = nullptr;
    // The text is the key exactly as written, so a change in spacing makes a second entry. Entries
    // stay until close(), and the unique_ptr keeps each Statement at one address while the map
    // grows.
    std::unordered_map<std::string, std::unique_ptr<Statement>, TextHash, std::equal_to<>> statements;
};

SqliteDatabase::SqliteDatabase(std::filesystem::path path) : path_(std::move(path)) {}

SqliteDatabase::~SqliteDatabase() { close(); }

bool SqliteDatabase::open() {
    if (connection_) return true;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually supplies a handle even when opening fails. The message belongs to it, so
        // it is copied before the handle is closed; without a handle only the code can be
        // translated.
        lastError_ = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return false;
    }
    // Set only after a successful open, so a non-null connection_ always means a usable handle.
    connection_ = std::make_unique<Connection>();
    connection_->db = db;
    return true;
}

void SqliteDatabase::close() {
    if (!connection_) return;
    connection_->statements.clear();  // statements are finalised before their connection closes
    sqlite3_close(connection_->db);
    connection_.reset();
}

bool SqliteDatabase::isOpen() const { return connection_ != nullptr; }

SqliteDatabase::Statement* SqliteDatabase::prepare(std::string_view sql) {
    if (!connection_) {
        lastError_ = "the database is not open";
        return nullptr;
    }
    auto& cache = connection_->statements;
    if (auto it = cache.find(sql); it != cache.end()) {
        // A cached statement comes back with no bindings. Asking for the same text again therefore
        // also clears what a holder of that pointer had bound.
        it->second->reset();
        return it->second.get();
    }
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    // The length is passed because a string_view need not end in a zero byte. SQLite compiles only
    // the first statement and points tail just past it.
    if (sqlite3_prepare_v2(connection_->db, sql.data(), static_cast<int>(sql.size()), &raw, &tail) != SQLITE_OK) {
        lastError_ = sqlite3_errmsg(connection_->db);
        sqlite3_finalize(raw);
        return nullptr;
    }
    // Blank or comment-only text compiles without error but yields no statement.
    if (!raw) {
        lastError_ = "no statement in the text";
        return nullptr;
    }
    // Owned from here on, so the refusal below finalises it on return.
    auto statement = std::make_unique<Statement>(raw);
    // A second statement after the first would be silently dropped: refuse the text instead.
    if (tail && static_cast<std::size_t>(tail - sql.data()) < sql.size() &&
        !onlySeparatorsIn(std::string(tail, sql.data() + sql.size()).c_str())) {
        // For "INSERT ...; DELETE FROM t" the tail is " DELETE FROM t", so nothing is run, not
        // even the insert.
        lastError_ = "more than one statement in the text";
        return nullptr;
    }
    return cache.emplace(std::string(sql), std::move(statement)).first->second.get();
}

bool SqliteDatabase::run(Statement& statement, Rows* rows) {
    sqlite3_stmt* s = statement.get();
    for (;;) {
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            lastError_ = sqlite3_errmsg(connection_->db);
            statement.reset();
            return false;
        }
        // Without a row list the loop still steps to the end, so a statement that returns rows is
        // completed too.
        if (!rows) continue;
        Row row;
        const int columns = sqlite3_column_count(s);
        for (int c = 0; c < columns; ++c) {
            const char* name = sqlite3_column_name(s, c);
            // When two columns share a name the later one wins: "SELECT 1 AS a, 2 AS a" gives a
            // single entry with 2.
            row.insert_or_assign(name ? name : "", columnValue(s, c));
        }
        rows->push_back(std::move(row));
    }
    // A finished statement must not stay bound or active in the cache, where it would keep the
    // last values alive.
    statement.reset();
    return true;
}

namespace {

// The entry for a named parameter; nullptr for a missing entry or a positional parameter.
const base::Value* namedArgument(sqlite3_stmt* s, int index, const base::Dictionary& parameters) {
    const char* name = sqlite3_bind_parameter_name(s, index);
    if (!name || !name[0] || !name[1]) return nullptr;
    auto it = parameters.find(std::string(name + 1));  // without its ':', '@' or '$'
    return it == parameters.end() ? nullptr : &it->second;
}

}  // namespace

SqliteDatabase::Statement* SqliteDatabase::bound(std::string_view sql, const base::List& arguments) {
    Statement* statement = prepare(sql);
    if (!statement) return nullptr;
    sqlite3_stmt* s = statement->get();
    const int count = sqlite3_bind_parameter_count(s);
    // SQLite reports the highest parameter index, so "?3" on its own counts as three. A mismatch
    // returns before anything is bound.
    if (static_cast<std::size_t>(count) != arguments.size()) {
        lastError_ = "the statement takes " + std::to_string(count) + " arguments, " +
                     std::to_string(arguments.size()) + " given";
        return nullptr;
    }
    // Parameters count from 1 and the list from 0, so the first parameter takes arguments[0].
    for (int i = 1; i <= count; ++i)
        if (!statement->bind(i, arguments[i - 1])) {
            lastError_ = "cannot bind argument " + std::to_string(i);
            statement->reset();
            return nullptr;
        }
    return statement;
}

SqliteDatabase::Statement* SqliteDatabase::bound(std::string_view sql, const base::Dictionary& parameters) {
    Statement* statement = prepare(sql);
    if (!statement) return nullptr;
    sqlite3_stmt* s = statement->get();
    const int count = sqlite3_bind_parameter_count(s);
    // A name used twice in the text is one parameter and is bound once. Entries that the statement
    // does not mention are ignored.
    for (int i = 1; i <= count; ++i) {
        const base::Value* value = namedArgument(s, i, parameters);
        if (!value || !statement->bind(i, *value)) {
            const char* name = sqlite3_bind_parameter_name(s, i);
            lastError_ = std::string(value ? "cannot bind parameter " : "no value for parameter ") + (name ? name : "?");
            statement->reset();
            return nullptr;
        }
    }
    return statement;
}

bool SqliteDatabase::executeUpdate(std::string_view sql, const base::List& arguments) {
    Statement* statement = bound(sql, arguments);
    return statement && run(*statement, nullptr);
}

bool SqliteDatabase::executeUpdateWithParameters(std::string_view sql, const base::Dictionary& parameters) {
    Statement* statement = bound(sql, parameters);
    return statement && run(*statement, nullptr);
}

std::optional<SqliteDatabase::Rows> SqliteDatabase::executeQuery(std::string_view sql, const base::List& arguments) {
    Statement* statement = bound(sql, arguments);
    Rows rows;
    // Rows read before a failure are dropped, so a caller never gets a partial result; a query
    // that matches nothing returns an empty list instead.
    if (!statement || !run(*statement, &rows)) return std::nullopt;
    return rows;
}

std::optional<SqliteDatabase::Rows> SqliteDatabase::executeQueryWithParameters(std::string_view sql,
                                                                              const base::Dictionary& parameters) {
    Statement* statement = bound(sql, parameters);
    Rows rows;
    if (!statement || !run(*statement, &rows)) return std::nullopt;
    return rows;
}

SqliteDatabase::Statement* SqliteDatabase::prepared(std::string_view sql) { return prepare(sql); }

// Differs from run() in what stays bound: after a success the values remain, and the caller need
// only bind those that change.
bool SqliteDatabase::execute(Statement& statement) {
    if (!connection_) {
        lastError_ = "the database is not open";
        return false;
    }
    sqlite3_stmt* s = statement.get();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        lastError_ = sqlite3_errmsg(connection_->db);
        // After a failure the bindings are gone. Parameters not bound again would be NULL in the
        // next run.
        statement.reset();
        return false;
    }
    sqlite3_reset(s);
    return true;
}

bool SqliteDatabase::beginTransaction() { return executeUpdate("BEGIN TRANSACTION"); }
bool SqliteDatabase::commit() { return executeUpdate("COMMIT TRANSACTION"); }
bool SqliteDatabase::rollback() { return executeUpdate("ROLLBACK TRANSACTION"); }

// SQLite switches autocommit off between BEGIN and the end of the transaction, so the state is
// read from it and not tracked here.
bool SqliteDatabase::inTransaction() const { return connection_ && !sqlite3_get_autocommit(connection_->db); }

// A later success does not clear the text, so it tells something only right after a call has
// failed. A false from Statement::bind does not set it.
std::string SqliteDatabase::lastErrorMessage() const { return lastError_; }
