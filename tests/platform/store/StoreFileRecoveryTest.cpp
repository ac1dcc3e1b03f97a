// What the store does with a bad file: corrupt or foreign files are moved aside (never
// deleted) and a fresh store starts; a directory that cannot be used is a clear error.

#include "platform/log/Log.h"
#include "platform/store/ChildProcess.h"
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

// The same seed gives the same bytes on every platform, because the standard fixes the output of
// mt19937. Tests can therefore rebuild the expected bytes from the seed instead of keeping them.
std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xff);
    return bytes;
}

// The bytes of a database that some other program made with these statements.
std::string DatabaseBytes(const std::string& sql) {
    TempDirectory scratch;
    fs::path file = scratch.Path() / "made.sqlite";
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // Closed before the file is read, so that the bytes returned are those of a finished database.
    sqlite3_close(db);
    return TempDirectory::ReadFile(file);
}

// The bytes of one of our own stores, holding a few pages of values.
std::string StoreBytes() {
    TempDirectory scratch;
    {
        // The inner block closes the store before the file is read. SQLite folds a write-ahead log
        // into the main file when the last connection closes, so the copy needs no companion file.
        PreferenceStore::OpenResult opened = PreferenceStore::Open(scratch.Path());
        EXPECT_TRUE(opened.Ok()) << opened.error;
        // 300 values of 200 characters are 60000 bytes, about fifteen pages of 4096, so there are
        // whole pages behind the first one for the damage cases to hit.
        for (int i = 0; i < 300; ++i)
            opened.store->SetString("Bike" + std::to_string(i), std::string(200, 'c'));
    }
    return TempDirectory::ReadFile(scratch.Path() / PreferenceStore::FileName);
}

// A database carrying our application id, made with these statements by some other program.
std::string WithOurId(const std::string& sql) {
    // With the right id the file gets past a check of the id, so what is wrong with its tables has
    // to be noticed by itself. The leading semicolon lets callers leave out the last one.
    return DatabaseBytes(sql + "; PRAGMA application_id = 1347580788;");
}

// One of our stores with the cell pointers of a leaf page overwritten: the structure checks
// find several damaged cells.
std::string StoreWithDamagedCells() {
    std::string bytes = StoreBytes();
    const size_t pageSize = 4096;
    // Starts at the second page, because the first begins with the 100-byte database header and
    // not with a b-tree page header.
    for (size_t page = pageSize; page + pageSize <= bytes.size(); page += pageSize) {
        // The first byte of a b-tree page is its kind. 0x0a is an index leaf, the form SQLite also
        // uses for the rows of a WITHOUT ROWID table.
        if (bytes[page] != 0x0a) continue; // not a leaf of the key's b-tree
        // A leaf has an 8-byte header followed by 2-byte cell pointers, so these 16 bytes are the
        // first eight pointers. The header stays whole: the page is still taken for a leaf, and
        // several cells are reported instead of one bad page.
        bytes.replace(page + 8, 16, RandomBytes(16, 5));

        return bytes;
    }
    // Fails the calling test, since the bytes returned here are undamaged and would prove nothing.
    ADD_FAILURE() << "the store has no leaf page";
    return bytes;
}

// The names in a directory.
std::set<std::string> Listing(const fs::path& dir) {
    // A set makes two listings comparable, as a directory is read in no particular order.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// prefs.sqlite.corrupt-YYYYMMDD-HHMMSS, perhaps followed by -N (not the -wal and -shm companions).
bool IsMovedAsideName(const std::string& name) {
    const std::string prefix = "prefs.sqlite.corrupt-";
    if (name.rfind(prefix, 0) != 0) return false;
    const std::string rest = name.substr(prefix.size());
    // Tests the length before it forms the iterators, so a short name gives false and does not
    // read past the end. A count of 0 gives true.
    auto digits = [&](size_t from, size_t count) {
        return rest.size() >= from + count && std::all_of(rest.begin() + from, rest.begin() + from + count,
                                                          [](char c) { return std::isdigit(c); });
    };
    // Eight digits, a dash and six digits make 15 characters, as in "12345678-123456". The length
    // is tested before character 8 is read.
    if (!digits(0, 8) || rest.size() < 15 || rest[8] != '-' || !digits(9, 6)) return false;
    // With the suffix "-2" the rest has 17 characters and digits(16, 1) looks at the "2"; "-wal"
    // fails on its "w". A bare dash gives 16 characters and a digit count of 0, which would pass,
    // so the length must also exceed 16.
    return rest.size() == 15 || (rest[15] == '-' && digits(16, rest.size() - 16) && rest.size() > 16);
}

// A store in `dir` holding one saved value, closed again.
void SaveCurrency(const fs::path& dir, int32_t value) {
    // ASSERT returns from this function alone, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
    // where they must stop too. The store closes on return, which leaves the file free for the
    // test to change.
    PreferenceStore::OpenResult opened = PreferenceStore::Open(dir);
    ASSERT_TRUE(opened.Ok()) << opened.error;
    opened.store->SetInt("Currency", value);
}

std::vector<fs::path> MovedAside(const fs::path& dir) {
    std::vector<fs::path> moved;
    for (const auto& entry : fs::directory_iterator(dir))
        if (IsMovedAsideName(entry.path().filename().string())) moved.push_back(entry.path());
    // Sorted because directory_iterator promises no order.
    std::sort(moved.begin(), moved.end());
    return moved;
}

struct CorruptCase {
    const char* name;
    // A function and not the bytes themselves, so that databases and stores are built while the
    // test runs, when a failed expectation counts against it, and not when the cases are
    // registered.
    std::function<std::string()> bytes;
    const char* said = ""; // in the error line besides both paths
};

class CorruptFileTest : public ::testing::TestWithParam<CorruptCase> {
protected:
    TempDirectory dir;
};

// Puts the case's bytes where the store expects its file, then opens the store. The old bytes must
// turn up unchanged under a new name, one error line must name both paths, and the store that
// replaced them must keep a value across a reopen.
TEST_P(CorruptFileTest, IsMovedAsideWithItsBytesAndAFreshStoreStarts) {
    const std::string original = GetParam().bytes();
    // Guards against a builder that failed to make its file: the test is about damaged contents,
    // not missing ones.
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
    // The trailing space matters. The new path starts with the old one
    // ("prefs.sqlite.corrupt-..."), so without the space the new path alone would satisfy this
    // check.
    EXPECT_NE(errors[0].find(file.string() + " "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(moved[0].string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().said), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find('\n'), std::string::npos) << "one line, not several: " << errors[0];

    EXPECT_TRUE(opened.store->Entries().empty());
    opened.store->SetInt("Currency", 10);
    // Closes the fresh store first, so the next open reads the value from the file.
    opened.store.reset();
    PreferenceStore::OpenResult again = PreferenceStore::Open(dir.Path());
    ASSERT_TRUE(again.Ok()) << again.error;
    EXPECT_EQ(again.store->GetInt("Currency"), 10);
    // Still the one line from the first open: a store that was replaced must open quietly the next
    // time.
    EXPECT_EQ(log.Lines(Log::Channel::Error).size(), 1u) << log.ErrorText();
}

// The cases go from files that are no database, through databases of other programs and tables
// that only resemble ours, to our own stores with damaged or missing pages. Those with a third
// value also fix part of the reason given in the error line.
INSTANTIATE_TEST_SUITE_P(
    Files, CorruptFileTest,
    ::testing::Values(
        CorruptCase{"RandomBytes", [] { return RandomBytes(8192, 1); }},
        CorruptCase{"TextFile", [] { return std::string("[audio]\nmusic = 0.7\nfx = 0.7\n"); }},
        CorruptCase{"OtherProgramsDatabase",
                    [] {
                        return DatabaseBytes("CREATE TABLE scores(name TEXT, points INTEGER);"
                                             "INSERT INTO scores VALUES('rider', 120);");
                    }},
        CorruptCase{"TableWithWrongColumns",
                    [] { return DatabaseBytes("CREATE TABLE prefs(name TEXT, data BLOB);"); }},
        CorruptCase{"OurTableInAStrangersFile",
                    [] {
                        // The table is declared as in the trigger case below, so the foreign
                        // application id is what must give this file away.
                        return DatabaseBytes(
                            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT "
                            "NULL, value) WITHOUT ROWID; PRAGMA application_id = 12345;");
                    }},
        CorruptCase{
            "OurIdWithoutAPrimaryKey",
            [] { return WithOurId("CREATE TABLE prefs(key TEXT NOT NULL, type INTEGER NOT NULL, value)"); },
            "tables"},
        CorruptCase{"OurIdWithARealValueColumn",
                    [] {
                        // REAL affinity would turn a stored integer 3 into 3.0, so values would
                        // not keep the form they were written in.
                        return WithOurId("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type "
                                         "INTEGER NOT NULL, value REAL) WITHOUT ROWID");
                    },
                    "tables"},
        CorruptCase{"OurIdWithATextValueColumn",
                    [] {
                        // TEXT affinity would turn a stored number 42 into the text '42'.
                        return WithOurId("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type "
                                         "INTEGER NOT NULL, value TEXT) WITHOUT ROWID");
                    },
                    "tables"},
        CorruptCase{"OurIdWithACaseBlindKey",
                    [] {
                        // NOCASE would make "Currency" and "currency" one key, while the store
                        // keeps them apart.
                        return WithOurId(
                            "CREATE TABLE prefs(key TEXT PRIMARY KEY COLLATE NOCASE NOT NULL, type "
                            "INTEGER NOT NULL, value) WITHOUT ROWID");
                    },
                    "tables"},
        CorruptCase{"OurTableWithATriggerThatDropsWrites",
                    [] {
                        // The columns are right, but the trigger empties the table after an
                        // insert, so a save would succeed and still be lost. A check of the
                        // columns alone would miss it.
                        return WithOurId(
                            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT "
                            "NULL, value) WITHOUT ROWID; CREATE TRIGGER drop_all AFTER INSERT ON "
                            "prefs BEGIN DELETE FROM prefs; END");
                    },
                    "tables"},
        CorruptCase{"StoreWithDamagedCells", StoreWithDamagedCells, "more problems"},
        CorruptCase{"StoreWithADamagedPage",
                    [] {
                        std::string bytes = StoreBytes();
                        // Replaces the second page with as many random bytes. The first page, with
                        // the database header, stays whole, so the file still looks like a
                        // database until its pages are checked.
                        bytes.replace(4096, 4096, RandomBytes(4096, 2));
                        return bytes;
                    }},
        CorruptCase{"TruncatedStore",
                    [] {
                        std::string bytes = StoreBytes();
                        // The extra 100 bytes make the cut fall inside a page, so the file has
                        // lost its later pages and also ends in a partial one.
                        return bytes.substr(0, bytes.size() / 2 + 100);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreFileRecovery, ASecondCorruptFileDoesNotReplaceTheFirst) {
    TempDirectory dir;
    const fs::path file = dir.Path() / PreferenceStore::FileName;
    Log::Capture log;
    // In the second pass the garbage overwrites the fresh store that the first pass left. Both
    // moves can fall within the same second, so a name made from the time alone could collide and
    // replace the first file.
    for (unsigned seed : {1u, 2u}) {
        TempDirectory::WriteFile(file, RandomBytes(4096, seed));
        ASSERT_TRUE(PreferenceStore::Open(dir.Path()).Ok());
    }
    std::vector<fs::path> moved = MovedAside(dir.Path());
    ASSERT_EQ(moved.size(), 2u);
    // Compared as a set because the order of the names need not follow the order of the seeds. If
    // one file had replaced the other, the set could not hold both.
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
    // SaveCurrency has closed the store, so 77 is in the main file. SQLite checks the header and
    // checksums of a write-ahead log and passes over one that does not match, so these bytes must
    // not affect the value.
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
    // A plain SQLite connection goes around the store, which would not write such rows itself.
    ASSERT_EQ(sqlite3_open((dir.Path() / PreferenceStore::FileName).c_str(), &db), SQLITE_OK);
    // The columns are key, type and value. 9 is no known type, 1099511627776 (2 to the 40th) does
    // not fit an int32_t, 'abc' is no integer, and 1e300 is far above the largest float, about
    // 3.4e38.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES('UnknownType', 9, 'x'), ('TooBig', 0, 1099511627776), "
                           "('TextAsInt', 0, 'abc'), ('FloatTooBig', 1, 1e300)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    Log::Capture log;
    PreferenceStore::OpenResult opened = PreferenceStore::Open(dir.Path());
    ASSERT_TRUE(opened.Ok()) << opened.error;
    // Bad rows are a matter for single keys: the file as a whole is sound and must stay in place,
    // or the good Currency value would be lost with it.
    EXPECT_TRUE(MovedAside(dir.Path()).empty());
    EXPECT_EQ(opened.store->GetInt("Currency"), 250);
    EXPECT_EQ(log.Lines(Log::Channel::Error).size(), 4u) << log.ErrorText();
    // The quotes belong to the search text, as the log puts keys in quotes. For HasKey they are
    // cut off again: "TooBig" with its quotes has 8 characters, and 6 are taken from position 1.
    for (const char* key : {"\"UnknownType\"", "\"TooBig\"", "\"TextAsInt\"", "\"FloatTooBig\""}) {
        EXPECT_EQ(log.Count(Log::Channel::Error, key), 1) << key;
        EXPECT_FALSE(opened.store->HasKey(std::string_view(key).substr(1, std::strlen(key) - 2)));
    }

    // Writing such a key again replaces the bad row.
    opened.store->SetInt("TooBig", 5);
    opened.store.reset();
    // A second capture counts the lines of the next open apart from those of the first.
    Log::Capture second;
    PreferenceStore::OpenResult again = PreferenceStore::Open(dir.Path());
    EXPECT_EQ(again.store->GetInt("TooBig"), 5);
    EXPECT_EQ(second.Count(Log::Channel::Error, "\"TooBig\""), 0);
    // Four bad rows less the one that was overwritten. The other three stay in the file when they
    // are skipped, so they are reported again at the next open.
    EXPECT_EQ(second.Lines(Log::Channel::Error).size(), 3u) << second.ErrorText();
}

TEST(StoreFileRecovery, AnUnusableDirectoryIsAClearError) {
    TempDirectory dir;
    const fs::path blocker = dir.Path() / "blocker";
    TempDirectory::WriteFile(blocker, "a file where a folder should be");
    const fs::path storeAsFolder = dir.Path() / "folder";
    // A folder that bears the name of the store's file.
    fs::create_directories(storeAsFolder / PreferenceStore::FileName);

    struct Case {
        fs::path directory;
        std::string expected;
    };
    // In order: a folder below a plain file, a plain file given as the folder, a folder where the
    // store's file should be, and no path at all. The error has to name the path at fault, so the
    // player can find it.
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
    // A folder in the file's place is not a corrupt store and must not be moved aside like one.
    EXPECT_TRUE(fs::is_directory(storeAsFolder / PreferenceStore::FileName));
}

TEST(StoreFileRecovery, AFolderWithoutWritePermissionIsAClearError) {
    TempDirectory dir;
    const fs::path locked = dir.Path() / "locked";
    fs::create_directories(locked);
    // Root ignores permission bits and would open the store regardless, so the body has to run as
    // a user bound by them.
    bool ran = RunUnprivileged(dir.Path(), [&] {
        // 0500 lets the owner list and enter the folder but not create a file in it.
        chmod(locked.c_str(), 0500);
        PreferenceStore::OpenResult opened = PreferenceStore::Open(locked);
        // Restored before the checks, so the folder can be removed whatever they find.
        chmod(locked.c_str(), 0700);
        EXPECT_FALSE(opened.Ok());
        EXPECT_NE(opened.error.find(locked.string()), std::string::npos) << opened.error;
    });
    if (!ran) GTEST_SKIP() << "root could not give up its power over file permissions";
}

TEST(StoreFileRecovery, AReadOnlyFileKeepsTheGameRunning) {
    TempDirectory dir;
    bool ran = RunUnprivileged(dir.Path(), [&] {
        // Saved inside the body, so the file belongs to the user who then changes its mode; only
        // the owner or root may do that.
        ASSERT_NO_FATAL_FAILURE(SaveCurrency(dir.Path(), 5));
        const fs::path file = dir.Path() / PreferenceStore::FileName;
        // The file alone is locked; its folder stays writable, unlike in the read-only folder case
        // further down.
        chmod(file.c_str(), 0444);
        {
            Log::Capture log;
            PreferenceStore::OpenResult opened = PreferenceStore::Open(dir.Path());
            ASSERT_TRUE(opened.Ok()) << opened.error;
            EXPECT_EQ(log.Count(Log::Channel::Error, "read-only"), 1) << log.ErrorText();
            opened.store->SetInt("Currency", 6);
            EXPECT_EQ(log.Count(Log::Channel::Error, "\"Currency\" was not saved"), 1) << log.ErrorText();
            // The running game reads its new value even though it was not saved. After the restart
            // below the file still gives 5.
            EXPECT_EQ(opened.store->GetInt("Currency"), 6);
        }
        chmod(file.c_str(), 0644);
        PreferenceStore::OpenResult again = PreferenceStore::Open(dir.Path());
        ASSERT_TRUE(again.Ok()) << again.error;
        EXPECT_EQ(again.store->GetInt("Currency"), 5);
    });
    if (!ran) GTEST_SKIP() << "root could not give up its power over file permissions";
}

// Where nothing can be written the game still starts: with the saved values when the file can
// be read, with fresh ones otherwise; one line in the error log says that nothing will be
// saved, the folder is left as it was (a damaged file moved aside), and later writes say nothing.
enum class Limit { FullDisk, ReadOnlyFolder };

// One way of being unable to write: what the folder holds, which limit applies, and what the first
// start under the limit and the next start without it must do.
struct UnwritableCase {
    const char* name;
    Limit limit;
    // Runs before the limit applies, so it can still write.
    std::function<void(const fs::path& dir)> fill; // what the folder holds before
    // Checked at both starts, as nothing set during the limited one may reach the file.
    int32_t currency;                              // what the game starts with
    std::vector<std::string> said;                 // in the error line besides the store's path
    bool movedAside;
    // Null means that the next start must log no error.
    const char* nextStartSays = nullptr; // the one error line of the next start, if any
};

class UnwritableStoreTest : public ::testing::TestWithParam<UnwritableCase> {};

// Fills a folder, starts the game in it under the limit, then starts once more without the limit.
// The first start has to work from memory and leave the folder as it was; the second shows what
// the files really hold.
TEST_P(UnwritableStoreTest, StartsInMemoryAndSaysOnceThatNothingWillBeSaved) {
    const UnwritableCase& c = GetParam();
    TempDirectory dir;
    const fs::path data = dir.Path() / "data";
    fs::create_directories(data);
    c.fill(data);
    const std::set<std::string> before = Listing(data);
    const fs::path file = data / PreferenceStore::FileName;
    const std::string original = TempDirectory::ReadFile(file);

    // May run in a forked child, where changes to the test's variables would be lost to the
    // parent. The checks are therefore made inside, and the outcome reaches the test through
    // failed expectations and the files on disk.
    auto startGame = [&] {
        // Set here and not before the call, so it applies after the folder has been handed to the
        // user the body runs as.
        if (c.limit == Limit::ReadOnlyFolder) chmod(data.c_str(), 0555);
        Log::Capture log;
        PreferenceStore::OpenResult opened = PreferenceStore::Open(data);
        ASSERT_TRUE(opened.Ok()) << opened.error;
        std::vector<std::string> errors = log.Lines(Log::Channel::Error);
        ASSERT_EQ(errors.size(), 1u) << log.ErrorText();
        for (std::string said : c.said)
            EXPECT_NE(errors[0].find(said), std::string::npos) << said << " in " << errors[0];
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
        // The line must not claim a fresh store on disk when the game is running from memory.
        EXPECT_EQ(errors[0].find("started a fresh store"), std::string::npos) << errors[0];
        EXPECT_EQ(opened.store->GetInt("Currency"), c.currency);

        opened.store->SetInt("Currency", 500);
        // 500 + 5 gives 505, so the values in memory can be read and changed. The count below
        // shows that these unsaved writes add no error lines, since the first line has already
        // said so.
        EXPECT_EQ(opened.store->AddInt("Currency", 5), 505);
        EXPECT_EQ(log.Lines(Log::Channel::Error).size(), 1u) << log.ErrorText();
        // Closed before the folder is listed, so files left over from closing would be found too.
        opened.store.reset();

        // The listing may differ from the one before in one way: a damaged file that was moved
        // aside swaps its old name for the new one.
        std::set<std::string> expected = before;
        std::vector<fs::path> moved = MovedAside(data);
        if (c.movedAside) {
            ASSERT_EQ(moved.size(), 1u);
            EXPECT_NE(errors[0].find(moved[0].string()), std::string::npos) << errors[0];
            EXPECT_EQ(TempDirectory::ReadFile(moved[0]), original);
            expected.erase(PreferenceStore::FileName);
            expected.insert(moved[0].filename().string());
        }
        EXPECT_EQ(Listing(data), expected) << "nothing is left behind";
        chmod(data.c_str(), 0755);
    };
    if (c.limit == Limit::FullDisk) {
        // The limit stops files from growing but not from being renamed, which is why a damaged
        // file can still be moved aside on a full disk.
        RunWithFullDisk(startGame);
    } else if (!RunUnprivileged(dir.Path(), startGame)) {
        GTEST_SKIP() << "root could not give up its power over file permissions";
    }
    // A failed ASSERT leaves startGame before its own chmod, so the folder is made writable here
    // as well.
    chmod(data.c_str(), 0755);

    // With room again, the next start finds what was saved before, or a fresh store.
    Log::Capture log;
    PreferenceStore::OpenResult opened = PreferenceStore::Open(data);
    ASSERT_TRUE(opened.Ok()) << opened.error;
    // 77 or 0, not 505: what the limited start changed was held in memory and ended with it.
    EXPECT_EQ(opened.store->GetInt("Currency"), c.currency);
    if (c.nextStartSays) {
        EXPECT_EQ(log.Lines(Log::Channel::Error).size(), 1u) << log.ErrorText();
        EXPECT_TRUE(log.Contains(Log::Channel::Error, c.nextStartSays)) << log.ErrorText();
    } else {
        EXPECT_EQ(log.ErrorText(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stores, UnwritableStoreTest,
    ::testing::Values(
        UnwritableCase{"GoodStoreOnAFullDisk",
                       Limit::FullDisk,
                       [](const fs::path& dir) { SaveCurrency(dir, 77); },
                       77,
                       {"cannot be written", "nothing will be saved"},
                       false},
        UnwritableCase{"DamagedStoreOnAFullDisk",
                       Limit::FullDisk,
                       [](const fs::path& dir) {
                           // Random bytes have no valid database header, so the damage shows on
                           // reading, before anything has to be written.
                           TempDirectory::WriteFile(dir / PreferenceStore::FileName, RandomBytes(8192, 4));
                       },
                       0,
                       {"cannot be read", "could not start a fresh store", "nothing will be saved"},
                       true},
        // Its log and index cannot be made, so only the checks of a read-only look find the damage.
        UnwritableCase{"DamagedStoreWithAWriteAheadLogOnAFullDisk",
                       Limit::FullDisk,
                       [](const fs::path& dir) {
                           // The header and the first page are whole, so the file still passes for
                           // one of our stores. It stays in place during the limited start, and
                           // the next start, which can write, is the one that moves it aside.
                           TempDirectory::WriteFile(dir / PreferenceStore::FileName, StoreWithDamagedCells());
                       },
                       0,
                       {"cannot be written", "nor read (integrity check failed", "nothing will be saved"},
                       false,
                       "moved it to"},
        UnwritableCase{"FirstStartOnAFullDisk",
                       Limit::FullDisk,
                       [](const fs::path&) {},
                       0,
                       {"cannot start a fresh preference store", "nothing will be saved"},
                       false},
        UnwritableCase{"GoodStoreInAReadOnlyFolder",
                       Limit::ReadOnlyFolder,
                       [](const fs::path& dir) { SaveCurrency(dir, 77); },
                       77,
                       {"its folder is read-only", "nothing will be saved"},
                       false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
