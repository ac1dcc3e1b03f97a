// What the store does with a bad file: corrupt or foreign files are moved aside (never
// deleted) and a fresh store starts; a directory that cannot be used is a clear error.

#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/TempDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <random>
#include <set>

namespace fs = std::filesystem;

namespace {

std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xff);
    return bytes;
}

// The bytes of a database that some other program made with these statements.
std::string DatabaseBytes(const char* sql) {
    TempDirectory scratch;
    fs::path file = scratch.Path() / "made.sqlite";
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    return TempDirectory::ReadFile(file);
}

// The bytes of one of our own stores, holding a few pages of values.
std::string StoreBytes() {
    TempDirectory scratch;
    {
        PreferenceStore::OpenResult opened = PreferenceStore::Open(scratch.Path());
        EXPECT_TRUE(opened.Ok()) << opened.error;
        for (int i = 0; i < 300; ++i)
            opened.store->SetString("Bike" + std::to_string(i), std::string(200, 'c'));
    }
    return TempDirectory::ReadFile(scratch.Path() / PreferenceStore::FileName);
}

// prefs.sqlite.corrupt-YYYYMMDD-HHMMSS, perhaps followed by -N (not the -wal and -shm companions).
bool IsMovedAsideName(const std::string& name) {
    const std::string prefix = "prefs.sqlite.corrupt-";
    if (name.rfind(prefix, 0) != 0) return false;
    const std::string rest = name.substr(prefix.size());
    auto digits = [&](size_t from, size_t count) {
        return rest.size() >= from + count && std::all_of(rest.begin() + from, rest.begin() + from + count,
                                                          [](char c) { return std::isdigit(c); });
    };
    if (!digits(0, 8) || rest.size() < 15 || rest[8] != '-' || !digits(9, 6)) return false;
    return rest.size() == 15 || (rest[15] == '-' && digits(16, rest.size() - 16) && rest.size() > 16);
}

// A store in `dir` holding one saved value, closed again.
void SaveCurrency(const fs::path& dir, int32_t value) {
    PreferenceStore::OpenResult opened = PreferenceStore::Open(dir);
    ASSERT_TRUE(opened.Ok()) << opened.error;
    opened.store->SetInt("Currency", value);
}

std::vector<fs::path> MovedAside(const fs::path& dir) {
    std::vector<fs::path> moved;
    for (const auto& entry : fs::directory_iterator(dir))
        if (IsMovedAsideName(entry.path().filename().string())) moved.push_back(entry.path());
    std::sort(moved.begin(), moved.end());
    return moved;
}

struct CorruptCase {
    const char* name;
    std::function<std::string()> bytes;
};

class CorruptFileTest : public ::testing::TestWithParam<CorruptCase> {
protected:
    TempDirectory dir;
};

TEST_P(CorruptFileTest, IsMovedAsideWithItsBytesAndAFreshStoreStarts) {
    const std::string original = GetParam().bytes();
    ASSERT_FALSE(original.empty());
    const fs::path file = dir.Path() / PreferenceStore::FileName;
    TempDirectory::WriteFile(file, original);

    Log::Capture log;
    PreferenceStore::OpenResult opened = PreferenceStore::Open(dir.Path());
    ASSERT_TRUE(opened.Ok()) << opened.error;

    std::vector<fs::path> moved = MovedAside(dir.Path());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(TempDirectory::ReadFile(moved[0]), original);
    std::vector<std::string> errors = log.Lines(Log::Channel::Error);
    ASSERT_EQ(errors.size(), 1u) << log.ErrorText();
    EXPECT_NE(errors[0].find(file.string() + " "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(moved[0].string()), std::string::npos) << errors[0];

    EXPECT_TRUE(opened.store->Entries().empty());
    opened.store->SetInt("Currency", 10);
    opened.store.reset();
    PreferenceStore::OpenResult again = PreferenceStore::Open(dir.Path());
    ASSERT_TRUE(again.Ok()) << again.error;
    EXPECT_EQ(again.store->GetInt("Currency"), 10);
    EXPECT_EQ(log.Lines(Log::Channel::Error).size(), 1u) << log.ErrorText();
}

INSTANTIATE_TEST_SUITE_P(
    Files, CorruptFileTest,
    ::testing::Values(CorruptCase{"RandomBytes", [] { return RandomBytes(8192, 1); }},
                      CorruptCase{"TextFile", [] { return std::string("[audio]\nmusic = 0.7\nfx = 0.7\n"); }},
                      CorruptCase{"OtherProgramsDatabase",
                                  [] {
                                      return DatabaseBytes("CREATE TABLE scores(name TEXT, points INTEGER);"
                                                           "INSERT INTO scores VALUES('rider', 120);");
                                  }},
                      CorruptCase{"TableWithWrongColumns",
                                  [] { return DatabaseBytes("CREATE TABLE prefs(name TEXT, data BLOB);"); }},
                      CorruptCase{
                          "OurTableInAStrangersFile",
                          [] {
                              return DatabaseBytes(
                                  "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT "
                                  "NULL, value) WITHOUT ROWID; PRAGMA application_id = 12345;");
                          }},
                      CorruptCase{"StoreWithADamagedPage",
                                  [] {
                                      std::string bytes = StoreBytes();
                                      bytes.replace(4096, 4096, RandomBytes(4096, 2));
                                      return bytes;
                                  }},
                      CorruptCase{"TruncatedStore",
                                  [] {
                                      std::string bytes = StoreBytes();
                                      return bytes.substr(0, bytes.size() / 2 + 100);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreFileRecovery, ASecondCorruptFileDoesNotReplaceTheFirst) {
    TempDirectory dir;
    const fs::path file = dir.Path() / PreferenceStore::FileName;
    Log::Capture log;
    for (unsigned seed : {1u, 2u}) {
        TempDirectory::WriteFile(file, RandomBytes(4096, seed));
        ASSERT_TRUE(PreferenceStore::Open(dir.Path()).Ok());
    }
    std::vector<fs::path> moved = MovedAside(dir.Path());
    ASSERT_EQ(moved.size(), 2u);
    std::set<std::string> kept = {TempDirectory::ReadFile(moved[0]), TempDirectory::ReadFile(moved[1])};
    EXPECT_EQ(kept, (std::set<std::string>{RandomBytes(4096, 1), RandomBytes(4096, 2)}));
}

TEST(StoreFileRecovery, AnEmptyFileBecomesAStore) {
    TempDirectory dir;
    TempDirectory::WriteFile(dir.Path() / PreferenceStore::FileName, "");
    Log::Capture log;
    PreferenceStore::OpenResult opened = PreferenceStore::Open(dir.Path());
    ASSERT_TRUE(opened.Ok()) << opened.error;
    opened.store->SetInt("Currency", 4);
    EXPECT_TRUE(MovedAside(dir.Path()).empty());
    EXPECT_EQ(log.ErrorText(), "");
}

TEST(StoreFileRecovery, GarbageLogBesideAGoodStoreIsIgnored) {
    TempDirectory dir;
    ASSERT_NO_FATAL_FAILURE(SaveCurrency(dir.Path(), 77));
    TempDirectory::WriteFile(dir.Path() / "prefs.sqlite-wal", RandomBytes(10000, 3));
    Log::Capture log;
    PreferenceStore::OpenResult opened = PreferenceStore::Open(dir.Path());
    ASSERT_TRUE(opened.Ok()) << opened.error;
    EXPECT_EQ(opened.store->GetInt("Currency"), 77);
    EXPECT_TRUE(MovedAside(dir.Path()).empty());
    EXPECT_EQ(log.ErrorText(), "");
}

TEST(StoreFileRecovery, UnreadableRowsAreSkippedAndTheRestIsKept) {
    TempDirectory dir;
    ASSERT_NO_FATAL_FAILURE(SaveCurrency(dir.Path(), 250));
    // Rows no version of the game writes, as a hand-edited file might hold.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.Path() / PreferenceStore::FileName).c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES('UnknownType', 9, 'x'), ('TooBig', 0, 1099511627776), "
                           "('TextAsInt', 0, 'abc'), ('FloatTooBig', 1, 1e300)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    Log::Capture log;
    PreferenceStore::OpenResult opened = PreferenceStore::Open(dir.Path());
    ASSERT_TRUE(opened.Ok()) << opened.error;
    EXPECT_TRUE(MovedAside(dir.Path()).empty());
    EXPECT_EQ(opened.store->GetInt("Currency"), 250);
    EXPECT_EQ(log.Lines(Log::Channel::Error).size(), 4u) << log.ErrorText();
    for (const char* key : {"\"UnknownType\"", "\"TooBig\"", "\"TextAsInt\"", "\"FloatTooBig\""}) {
        EXPECT_EQ(log.Count(Log::Channel::Error, key), 1) << key;
        EXPECT_FALSE(opened.store->HasKey(std::string_view(key).substr(1, std::strlen(key) - 2)));
    }

    // Writing such a key again replaces the bad row.
    opened.store->SetInt("TooBig", 5);
    opened.store.reset();
    Log::Capture second;
    PreferenceStore::OpenResult again = PreferenceStore::Open(dir.Path());
    EXPECT_EQ(again.store->GetInt("TooBig"), 5);
    EXPECT_EQ(second.Count(Log::Channel::Error, "\"TooBig\""), 0);
    EXPECT_EQ(second.Lines(Log::Channel::Error).size(), 3u) << second.ErrorText();
}

TEST(StoreFileRecovery, AnUnusableDirectoryIsAClearError) {
    TempDirectory dir;
    const fs::path blocker = dir.Path() / "blocker";
    TempDirectory::WriteFile(blocker, "a file where a folder should be");
    const fs::path storeAsFolder = dir.Path() / "folder";
    fs::create_directories(storeAsFolder / PreferenceStore::FileName);

    struct Case {
        fs::path directory;
        std::string expected;
    };
    const Case cases[] = {
        {blocker / "pedal-rush", "cannot create the data directory " + (blocker / "pedal-rush").string()},
        {blocker, blocker.string()},
        {storeAsFolder, (storeAsFolder / PreferenceStore::FileName).string() + " is not a file"},
        {fs::path(), "no data directory was given"},
    };
    for (const Case& c : cases) {
        PreferenceStore::OpenResult opened = PreferenceStore::Open(c.directory);
        EXPECT_FALSE(opened.Ok()) << c.directory;
        EXPECT_NE(opened.error.find(c.expected), std::string::npos) << opened.error;
    }
    // Nothing that was there is touched.
    EXPECT_EQ(TempDirectory::ReadFile(blocker), "a file where a folder should be");
    EXPECT_TRUE(fs::is_directory(storeAsFolder / PreferenceStore::FileName));
}

TEST(StoreFileRecovery, AFolderWithoutWritePermissionIsAClearError) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    TempDirectory dir;
    const fs::path locked = dir.Path() / "locked";
    fs::create_directories(locked);
    chmod(locked.c_str(), 0500);
    PreferenceStore::OpenResult opened = PreferenceStore::Open(locked);
    chmod(locked.c_str(), 0700);
    EXPECT_FALSE(opened.Ok());
    EXPECT_NE(opened.error.find(locked.string()), std::string::npos) << opened.error;
}

TEST(StoreFileRecovery, AReadOnlyFileKeepsTheGameRunning) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    TempDirectory dir;
    ASSERT_NO_FATAL_FAILURE(SaveCurrency(dir.Path(), 5));
    const fs::path file = dir.Path() / PreferenceStore::FileName;
    chmod(file.c_str(), 0444);
    {
        Log::Capture log;
        PreferenceStore::OpenResult opened = PreferenceStore::Open(dir.Path());
        ASSERT_TRUE(opened.Ok()) << opened.error;
        EXPECT_EQ(log.Count(Log::Channel::Error, "read-only"), 1) << log.ErrorText();
        opened.store->SetInt("Currency", 6);
        EXPECT_EQ(log.Count(Log::Channel::Error, "\"Currency\" was not saved"), 1) << log.ErrorText();
        EXPECT_EQ(opened.store->GetInt("Currency"), 6);
    }
    chmod(file.c_str(), 0644);
    PreferenceStore::OpenResult again = PreferenceStore::Open(dir.Path());
    ASSERT_TRUE(again.Ok()) << again.error;
    EXPECT_EQ(again.store->GetInt("Currency"), 5);
}

} // namespace
