#pragma once
// The SQLite file behind a PreferenceStore: one table of (key, type, value) rows in WAL mode,
// its statements prepared once and kept. Only the store's own sources use this class.

#include "platform/store/PreferenceStore.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class StoreDatabase {
public:
    enum class Status {
        Ok,
        Corrupt,    // not a readable preference store: the caller moves the file aside
        Unwritable, // nothing can be written (a full disk, a read-only folder): ReadOnly may still read it
        Failed      // the file could not be opened or created (locked, no permission, ...)
    };

    struct OpenOutcome {
        Status status = Status::Failed;
        std::unique_ptr<StoreDatabase> database;     // only when Ok
        std::vector<PreferenceStore::Entry> entries; // every readable row, when Ok
        std::string reason;                          // why, when not Ok
    };

    // Checks the file before changing anything in it, so that a file found corrupt or
    // foreign keeps its bytes.
    static OpenOutcome Open(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout);
    // Reads the values of a store that cannot be written, without writing anything (no log or
    // index files either). Changes still in the write-ahead log of a killed game are not seen.
    // No database is kept: the outcome holds the entries only.
    static OpenOutcome ReadOnly(const std::filesystem::path& file);

    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    // Each returns an empty string, or why nothing was saved. Outside a transaction each
    // commits at once.
    std::string Write(std::string_view key, const PreferenceStore::Value& value);
    std::string Delete(std::string_view key);
    std::string DeleteAll();

    // BEGIN IMMEDIATE: takes the write lock (waiting as long as the busy timeout allows), so
    // that what is read next stays true until Commit.
    std::string Begin();
    std::string Commit();
    void Rollback();

    // Whether another connection (another copy of the game) has committed since the last Load.
    bool ChangedElsewhere(std::string& failure);
    // Every readable row, read in one transaction (the caller's, when one is open).
    Status Load(std::vector<PreferenceStore::Entry>& entries, std::string& reason);

private:
    StoreDatabase(sqlite3* db, std::filesystem::path file);

    static OpenOutcome Connect(const std::filesystem::path& file, const std::string& name, int flags);
    // `empty` tells a file that is not yet a store, when it may not be made one.
    Status Check(bool mayCreate, bool& empty, std::string& reason);
    Status CreateSchema(std::string& reason);
    Status Prepare(std::string& reason);
    void UseWriteAheadLog();
    std::string Step(sqlite3_stmt* statement);
    std::string Describe(int code) const;

    sqlite3* db;
    std::filesystem::path file;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* dataVersion = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    int64_t loadedVersion = -1;
    // Keys whose rows could not be read, each logged once.
    std::set<std::string> reportedUnreadable;
};
