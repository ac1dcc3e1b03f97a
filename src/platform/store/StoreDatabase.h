#pragma once
// The SQLite file behind a PreferenceStore: one table of (key, type, value) rows in WAL mode,
// its write statements prepared once and kept. Only PreferenceStore.cpp uses this class.

#include "platform/store/PreferenceStore.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class StoreDatabase {
public:
    enum class Status {
        Ok,
        Corrupt, // not a readable preference store: the caller moves the file aside
        Failed   // the file could not be opened or created (locked, no permission, ...)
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

    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    // Each commits at once and returns an empty string, or returns why nothing was saved.
    std::string Write(std::string_view key, const PreferenceStore::Value& value);
    std::string Delete(std::string_view key);
    std::string DeleteAll();

private:
    StoreDatabase(sqlite3* db, std::filesystem::path file);

    Status Check(std::string& reason);
    Status CreateSchema(std::string& reason);
    Status Load(std::vector<PreferenceStore::Entry>& entries, std::string& reason);
    Status Prepare(std::string& reason);
    void UseWriteAheadLog();
    std::string Step(sqlite3_stmt* statement);
    std::string Describe(int code) const;

    sqlite3* db;
    std::filesystem::path file;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
};
