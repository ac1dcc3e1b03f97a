#include "platform/store/StoreDatabase.h"

#include "platform/log/Log.h"

#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// Marks the file as ours ("PRst"), so a stranger's database is never taken for a store.
constexpr int32_t ApplicationId = 0x50527374;
constexpr int SchemaVersion = 1;

// The value column has no declared type, so SQLite keeps each value exactly as bound
// (no conversion of 1.0 to 1, and -0.0 keeps its sign).
constexpr const char* CreateTableSql =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
    "WITHOUT ROWID";

struct QueryResult {
    int code = SQLITE_OK;
    std::string message;

    bool Ok() const { return code == SQLITE_OK; }
};

// Runs one statement that takes no parameters and hands each row to `onRow`.
template <typename OnRow> QueryResult Query(sqlite3* db, const std::string& sql, OnRow&& onRow) {
    sqlite3_stmt* statement = nullptr;
    QueryResult result;
    result.code = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    if (result.code == SQLITE_OK) {
        while ((result.code = sqlite3_step(statement)) == SQLITE_ROW)
            onRow(statement);
        if (result.code == SQLITE_DONE) result.code = SQLITE_OK;
    }
    if (result.code != SQLITE_OK) result.message = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    return result;
}

QueryResult Run(sqlite3* db, const std::string& sql) {
    return Query(db, sql, [](sqlite3_stmt*) {});
}

StoreDatabase::Status Classify(int code) {
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return StoreDatabase::Status::Corrupt;
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
        return StoreDatabase::Status::Unwritable;
    default:
        return StoreDatabase::Status::Failed;
    }
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// SQLite binds a null pointer as NULL, so an empty view must still point somewhere.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                        SQLITE_UTF8);
}

// A file: URI naming the path, every byte outside the unreserved set percent-encoded.
std::string FileUri(const std::filesystem::path& file) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(file, error);
    for (unsigned char c : (error ? file : full).string()) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                     c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 0xf];
        }
    }
    return uri;
}

// Everything SQLite tells of the schema, one line per row: the objects outside SQLite's own, the
// prefs table's columns (declared types, NOT NULL, defaults, primary key) and its indexes
// (uniqueness, columns, order, collations). A file our game made reads exactly as CreateTableSql.
QueryResult DescribeSchema(sqlite3* db, std::string& description) {
    description.clear();
    auto addRow = [&](sqlite3_stmt* row) {
        for (int column = 0; column < sqlite3_column_count(row); ++column)
            description +=
                (sqlite3_column_type(row, column) == SQLITE_NULL ? "NULL" : ColumnText(row, column)) + "|";
        description += "\n";
    };
    QueryResult result = Query(db,
                               "SELECT type, name, tbl_name FROM sqlite_master "
                               "WHERE substr(name, 1, 7) <> 'sqlite_' ORDER BY name",
                               addRow);
    if (result.Ok()) result = Query(db, "SELECT * FROM pragma_table_xinfo('prefs') ORDER BY cid", addRow);
    if (result.Ok())
        result = Query(db,
                       "SELECT list.name, list.\"unique\", list.origin, list.partial, info.* "
                       "FROM pragma_index_list('prefs') AS list, pragma_index_xinfo(list.name) AS info "
                       "ORDER BY list.name, info.seqno",
                       addRow);
    return result;
}

// The description of the schema this game writes, from a database made in memory.
const std::string* OwnSchema() {
    static const std::string description = [] {
        std::string made;
        sqlite3* db = nullptr;
        bool described = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY,
                                         nullptr) == SQLITE_OK &&
                         Run(db, CreateTableSql).Ok() && DescribeSchema(db, made).Ok();
        sqlite3_close_v2(db);
        return described ? made : std::string();
    }();
    return description.empty() ? nullptr : &description;
}

// quick_check answers one row per problem, and a row may hold several lines ("*** in database
// main ***" and then one line per damaged cell). The error log gets the first problem and a count.
std::string FirstProblem(const std::vector<std::string>& rows) {
    std::vector<std::string> lines;
    for (const std::string& row : rows) {
        size_t start = 0;
        while (start <= row.size()) {
            size_t end = row.find('\n', start);
            if (end == std::string::npos) end = row.size();
            std::string line = row.substr(start, end - start);
            if (!line.empty() && line.rfind("*** in database", 0) != 0) lines.push_back(line);
            start = end + 1;
        }
    }
    if (lines.empty()) return "no answer";
    if (lines.size() == 1) return lines.front();
    return lines.front() + " (and " + std::to_string(lines.size() - 1) + " more problems)";
}

// Reads one saved row; false when its type or value cannot be one the store writes.
bool ReadValue(sqlite3_stmt* row, PreferenceStore::Value& value) {
    int64_t type = sqlite3_column_int64(row, 1);
    int storage = sqlite3_column_type(row, 2);
    switch (type) {
    case static_cast<int64_t>(PreferenceStore::ValueType::Int): {
        if (storage != SQLITE_INTEGER) return false;
        int64_t number = sqlite3_column_int64(row, 2);
        if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
            return false;
        value = static_cast<int32_t>(number);
        return true;
    }
    case static_cast<int64_t>(PreferenceStore::ValueType::Float): {
        // SQLite stores a bound NaN as NULL.
        if (storage == SQLITE_NULL) {
            value = std::numeric_limits<float>::quiet_NaN();
            return true;
        }
        if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return false;
        double number = sqlite3_column_double(row, 2);
        if (std::isfinite(number) && std::fabs(number) > FLT_MAX) return false;
        value = static_cast<float>(number);
        return true;
    }
    case static_cast<int64_t>(PreferenceStore::ValueType::String):
        if (storage != SQLITE_TEXT && storage != SQLITE_BLOB) return false;
        if (storage == SQLITE_BLOB)
            value = std::string(static_cast<const char*>(sqlite3_column_blob(row, 2)),
                                static_cast<size_t>(sqlite3_column_bytes(row, 2)));
        else
            value = ColumnText(row, 2);
        return true;
    default:
        return false;
    }
}

} // namespace

StoreDatabase::StoreDatabase(sqlite3* db, std::filesystem::path file) : db(db), file(std::move(file)) {}

StoreDatabase::~StoreDatabase() {
    for (sqlite3_stmt* statement : {upsert, remove, removeAll, dataVersion, begin, commit, rollback})
        sqlite3_finalize(statement);
    sqlite3_close_v2(db);
}

StoreDatabase::OpenOutcome StoreDatabase::Connect(const std::filesystem::path& file, const std::string& name,
                                                  int flags) {
    OpenOutcome outcome;
    sqlite3* raw = nullptr;
    int code =
        sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    if (code != SQLITE_OK) {
        outcome.status = Classify(code);
        outcome.reason = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code);
        sqlite3_close_v2(raw);
        return outcome;
    }
    outcome.database.reset(new StoreDatabase(raw, file));
    // While the file is being checked, closing must not fold its log into it.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return outcome;
}

StoreDatabase::OpenOutcome StoreDatabase::Open(const std::filesystem::path& file,
                                               std::chrono::milliseconds busyTimeout) {
    OpenOutcome outcome = Connect(file, file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!outcome.database) return outcome;
    StoreDatabase& database = *outcome.database;
    sqlite3_busy_timeout(database.db, static_cast<int>(busyTimeout.count()));

    bool empty = false;
    outcome.status = database.Check(true, empty, outcome.reason);
    if (outcome.status == Status::Ok) {
        database.UseWriteAheadLog();
        outcome.status = database.Prepare(outcome.reason);
    }
    if (outcome.status == Status::Ok) outcome.status = database.Load(outcome.entries, outcome.reason);
    if (outcome.status != Status::Ok) {
        outcome.entries.clear();
        outcome.database.reset();
        return outcome;
    }
    if (sqlite3_db_readonly(database.db, "main") == 1)
        Log::Error("the preference store ", file.string(), " is read-only; changes will not be saved");
    sqlite3_db_config(database.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return outcome;
}

StoreDatabase::OpenOutcome StoreDatabase::ReadOnly(const std::filesystem::path& file) {
    // Immutable: no locks, no -shm or -wal; nothing else can write here anyway.
    OpenOutcome outcome =
        Connect(file, FileUri(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    if (!outcome.database) return outcome;
    bool empty = false;
    outcome.status = outcome.database->Check(false, empty, outcome.reason);
    if (outcome.status == Status::Ok && !empty)
        outcome.status = outcome.database->Load(outcome.entries, outcome.reason);
    if (outcome.status != Status::Ok) outcome.entries.clear();
    outcome.database.reset();
    return outcome;
}

StoreDatabase::Status StoreDatabase::Check(bool mayCreate, bool& empty, std::string& reason) {
    int32_t applicationId = 0;
    std::string schema;
    bool anyObject = false;
    // One read transaction, so that a store another process is creating right now is seen
    // either before or after, never half made.
    auto readIdentity = [&]() {
        anyObject = false;
        QueryResult result = Run(db, "BEGIN");
        if (result.Ok())
            result = Query(db, "PRAGMA application_id",
                           [&](sqlite3_stmt* row) { applicationId = sqlite3_column_int(row, 0); });
        if (result.Ok())
            result = Query(db, "SELECT 1 FROM sqlite_master WHERE substr(name, 1, 7) <> 'sqlite_' LIMIT 1",
                           [&](sqlite3_stmt*) { anyObject = true; });
        if (result.Ok()) result = DescribeSchema(db, schema);
        if (result.Ok()) result = Run(db, "COMMIT");
        if (!result.Ok()) {
            reason = result.message;
            Run(db, "ROLLBACK");
        }
        return result;
    };

    QueryResult result = readIdentity();
    if (!result.Ok()) return Classify(result.code);
    empty = !anyObject && applicationId == 0;
    if (empty && !mayCreate) return Status::Ok;
    if (empty) {
        // A new (or empty) file: make it a store. Another process may do the same at once,
        // so the creation is idempotent.
        UseWriteAheadLog();
        if (Status status = CreateSchema(reason); status != Status::Ok) return status;
        result = readIdentity();
        if (!result.Ok()) return Classify(result.code);
        empty = false;
    }
    if (applicationId != ApplicationId) {
        reason = "it is not a Pedal Rush preference store";
        return Status::Corrupt;
    }
    const std::string* own = OwnSchema();
    if (!own) {
        reason = "cannot describe the tables of a preference store";
        return Status::Failed;
    }
    // A table our game could not have made (another primary key, a declared type that
    // converts values, a trigger, ...) would take writes and lose them.
    if (schema != *own) {
        reason = "its tables are not those of a preference store";
        return Status::Corrupt;
    }

    std::vector<std::string> problems;
    result =
        Query(db, "PRAGMA quick_check", [&](sqlite3_stmt* row) { problems.push_back(ColumnText(row, 0)); });
    // The check may name problems and then stop at one it cannot get past.
    if (!result.Ok() && (problems.empty() || Classify(result.code) != Status::Corrupt)) {
        reason = result.message;
        return Classify(result.code);
    }
    if (problems != std::vector<std::string>{"ok"}) {
        reason = "integrity check failed: " + FirstProblem(problems);
        return Status::Corrupt;
    }
    return Status::Ok;
}

StoreDatabase::Status StoreDatabase::CreateSchema(std::string& reason) {
    const std::string steps[] = {
        "BEGIN IMMEDIATE",
        CreateTableSql,
        "PRAGMA application_id = " + std::to_string(ApplicationId),
        "PRAGMA user_version = " + std::to_string(SchemaVersion),
        "COMMIT",
    };
    for (const std::string& step : steps) {
        QueryResult result = Run(db, step);
        if (!result.Ok()) {
            reason = "cannot create the store: " + result.message;
            Run(db, "ROLLBACK");
            return Classify(result.code);
        }
    }
    return Status::Ok;
}

void StoreDatabase::UseWriteAheadLog() {
    std::string mode;
    QueryResult result =
        Query(db, "PRAGMA journal_mode = WAL", [&](sqlite3_stmt* row) { mode = ColumnText(row, 0); });
    // Without the log (e.g. a read-only folder) the store still works, each write being slower.
    if (result.Ok() && mode != "wal" && sqlite3_db_readonly(db, "main") != 1)
        Log::Error("the preference store ", file.string(), " cannot use a write-ahead log (journal mode ",
                   mode, "); saving is slower");
    Run(db, "PRAGMA synchronous = NORMAL");
}

StoreDatabase::Status StoreDatabase::Load(std::vector<PreferenceStore::Entry>& entries, std::string& reason) {
    // The rows and the data version they belong to are read in one transaction, so that a
    // commit in between is not missed.
    bool ownTransaction = sqlite3_get_autocommit(db) != 0;
    QueryResult result = ownTransaction ? Run(db, "BEGIN") : QueryResult{};
    std::vector<std::string> unreadable;
    if (result.Ok())
        result = Query(db, "SELECT key, type, value FROM prefs", [&](sqlite3_stmt* row) {
            PreferenceStore::Entry entry{ColumnText(row, 0), 0};
            if (ReadValue(row, entry.value))
                entries.push_back(std::move(entry));
            else
                unreadable.push_back(std::move(entry.key));
        });
    int64_t version = -1;
    if (result.Ok())
        result = Query(db, "PRAGMA data_version",
                       [&](sqlite3_stmt* row) { version = sqlite3_column_int64(row, 0); });
    if (ownTransaction) {
        if (result.Ok()) result = Run(db, "COMMIT");
        if (!result.Ok()) Run(db, "ROLLBACK");
    }
    if (!result.Ok()) {
        entries.clear();
        reason = result.message;
        return Classify(result.code);
    }
    loadedVersion = version;
    // Such a row stays in the file untouched until the game writes that key again.
    for (const std::string& key : unreadable)
        if (reportedUnreadable.insert(key).second)
            Log::Error("the saved value of preference \"", key, "\" in ", file.string(),
                       " has an unknown type or an out-of-range value; it is ignored");
    return Status::Ok;
}

StoreDatabase::Status StoreDatabase::Prepare(std::string& reason) {
    struct Statement {
        sqlite3_stmt** slot;
        const char* sql;
    };
    const Statement statements[] = {
        {&upsert, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                  "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&remove, "DELETE FROM prefs WHERE key = ?1"},
        {&removeAll, "DELETE FROM prefs"},
        {&dataVersion, "PRAGMA data_version"},
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
    };
    for (const Statement& statement : statements) {
        int code =
            sqlite3_prepare_v3(db, statement.sql, -1, SQLITE_PREPARE_PERSISTENT, statement.slot, nullptr);
        if (code != SQLITE_OK) {
            reason = std::string("cannot prepare the store's statements: ") + sqlite3_errmsg(db);
            return Classify(code);
        }
    }
    return Status::Ok;
}

std::string StoreDatabase::Write(std::string_view key, const PreferenceStore::Value& value) {
    BindText(upsert, 1, key);
    sqlite3_bind_int(upsert, 2, static_cast<int>(value.index()));
    if (const auto* number = std::get_if<int32_t>(&value))
        sqlite3_bind_int(upsert, 3, *number);
    else if (const auto* real = std::get_if<float>(&value))
        sqlite3_bind_double(upsert, 3, *real);
    else
        BindText(upsert, 3, std::get<std::string>(value));
    return Step(upsert);
}

std::string StoreDatabase::Delete(std::string_view key) {
    BindText(remove, 1, key);
    return Step(remove);
}

std::string StoreDatabase::DeleteAll() {
    return Step(removeAll);
}

std::string StoreDatabase::Begin() {
    return Step(begin);
}

std::string StoreDatabase::Commit() {
    return Step(commit);
}

void StoreDatabase::Rollback() {
    // Nothing to undo when a failed statement already ended the transaction.
    if (!sqlite3_get_autocommit(db)) Step(rollback);
}

bool StoreDatabase::ChangedElsewhere(std::string& failure) {
    int code = sqlite3_step(dataVersion);
    bool changed = code == SQLITE_ROW && sqlite3_column_int64(dataVersion, 0) != loadedVersion;
    if (code != SQLITE_ROW) failure = Describe(code);
    sqlite3_reset(dataVersion);
    return changed;
}

std::string StoreDatabase::Step(sqlite3_stmt* statement) {
    int code = sqlite3_step(statement);
    std::string failure;
    if (code != SQLITE_DONE) failure = Describe(code);
    sqlite3_reset(statement);
    // Bound text points into the caller's memory, which is about to go away.
    sqlite3_clear_bindings(statement);
    return failure;
}

std::string StoreDatabase::Describe(int code) const {
    std::string message = sqlite3_errmsg(db);
    if ((code & 0xff) == SQLITE_BUSY) message += " (another process kept the file locked)";
    return message + " in " + file.string();
}
