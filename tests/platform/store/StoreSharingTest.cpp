// Several stores on one file (a second game window, a second process) and writes that the
// file refuses.

#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/TempDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(StoreSharing, TwoStoresOnOneFileKeepEachOthersWrites) {
    TempDirectory dir;
    Log::Capture log;
    {
        PreferenceStore::OpenResult first = PreferenceStore::Open(dir.Path());
        PreferenceStore::OpenResult second = PreferenceStore::Open(dir.Path());
        ASSERT_TRUE(first.Ok() && second.Ok()) << first.error << second.error;
        for (int i = 0; i < 50; ++i) {
            first.store->SetInt("first" + std::to_string(i), i);
            second.store->SetString("second" + std::to_string(i), std::to_string(i));
            (i % 2 ? first : second).store->SetInt("Currency", i);
        }
    }
    PreferenceStore::OpenResult opened = PreferenceStore::Open(dir.Path());
    ASSERT_TRUE(opened.Ok()) << opened.error;
    EXPECT_EQ(opened.store->Entries().size(), 101u);
    EXPECT_EQ(opened.store->GetInt("first49"), 49);
    EXPECT_EQ(opened.store->GetString("second49"), "49");
    EXPECT_EQ(opened.store->GetInt("Currency"), 49);
    EXPECT_EQ(log.ErrorText(), "");
}

TEST(StoreSharing, ACopySeesWhatTheOtherSavedAtItsNextRefreshAndAddsLoseNothing) {
    TempDirectory dir;
    Log::Capture log;
    PreferenceStore::OpenResult first = PreferenceStore::Open(dir.Path());
    PreferenceStore::OpenResult second = PreferenceStore::Open(dir.Path());
    ASSERT_TRUE(first.Ok() && second.Ok()) << first.error << second.error;
    first.store->SetInt("Currency", 100);
    first.store->SetInt("HighScore", 900);
    second.store->Refresh();
    EXPECT_EQ(second.store->GetInt("Currency"), 100);

    // Each adds to what is saved, not to what it last saw.
    EXPECT_EQ(first.store->AddInt("Currency", 25), 125);
    EXPECT_EQ(second.store->AddInt("Currency", 10), 135);
    EXPECT_EQ(first.store->GetInt("Currency"), 125); // until it looks again
    first.store->Refresh();
    EXPECT_EQ(first.store->GetInt("Currency"), 135);

    first.store->SetString("Bike0BodyColor", "Red");
    first.store->DeleteKey("HighScore");
    EXPECT_TRUE(second.store->HasKey("HighScore"));
    second.store->Refresh();
    EXPECT_EQ(second.store->GetString("Bike0BodyColor"), "Red");
    EXPECT_FALSE(second.store->HasKey("HighScore"));
    EXPECT_EQ(second.store->GetInt("Currency"), 135);

    first.store.reset();
    second.store.reset();
    PreferenceStore::OpenResult again = PreferenceStore::Open(dir.Path());
    ASSERT_TRUE(again.Ok()) << again.error;
    EXPECT_EQ(again.store->GetInt("Currency"), 135);
    EXPECT_EQ(log.ErrorText(), "");
}

// Each child writes its own keys and a shared one; it exits with 0 only if nothing failed.
[[noreturn]] void WriteFromChild(const fs::path& dir, int child, int count) {
    Log::Capture log;
    PreferenceStore::OpenResult opened = PreferenceStore::Open(dir);
    if (!opened.Ok()) _exit(10);
    for (int i = 1; i <= count; ++i) {
        opened.store->SetInt("child" + std::to_string(child) + "_" + std::to_string(i), i);
        opened.store->SetInt("Shared", child * 100000 + i);
        opened.store->AddInt("Total", 1);
    }
    opened.store.reset();
    _exit(log.Lines(Log::Channel::Error).empty() ? 0 : 11);
}

// Both when the file exists and when two first launches race to create it.
class TwoProcessTest : public ::testing::TestWithParam<bool> {};

TEST_P(TwoProcessTest, WritingAtOnceLeavesAConsistentFile) {
    TempDirectory dir;
    const int count = 300;
    if (GetParam()) {
        ASSERT_TRUE(PreferenceStore::Open(dir.Path()).Ok());
    }

    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
        children[child] = fork();
        ASSERT_GE(children[child], 0);
        if (children[child] == 0) WriteFromChild(dir.Path(), child + 1, count);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    }

    Log::Capture log;
    PreferenceStore::OpenResult opened = PreferenceStore::Open(dir.Path());
    ASSERT_TRUE(opened.Ok()) << opened.error;
    EXPECT_EQ(log.ErrorText(), ""); // in particular, nothing was found corrupt
    EXPECT_EQ(opened.store->Entries().size(), 2u * count + 2);
    EXPECT_EQ(opened.store->GetInt("Total"), 2 * count); // no add of either child was lost
    for (int child = 1; child <= 2; ++child)
        for (int i = 1; i <= count; ++i)
            ASSERT_EQ(opened.store->GetInt("child" + std::to_string(child) + "_" + std::to_string(i)), i);
    int32_t shared = opened.store->GetInt("Shared");
    EXPECT_TRUE(shared == 100000 + count || shared == 200000 + count) << shared;
}

INSTANTIATE_TEST_SUITE_P(StoreSharing, TwoProcessTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "FileExists" : "FirstLaunch"; });

// A store on a fresh folder that waits 30 ms for the file's lock and holds Currency 1 and
// HighScore 900, and another program that opens the same file and can take its write lock.
struct LockedFile : ::testing::Test {
    TempDirectory dir;
    PreferenceStore::OpenResult opened = PreferenceStore::Open(dir.Path(), std::chrono::milliseconds(30));
    sqlite3* other = nullptr;

    void SetUp() override {
        ASSERT_TRUE(opened.Ok()) << opened.error;
        opened.store->SetInt("Currency", 1);
        opened.store->SetInt("HighScore", 900);
        ASSERT_EQ(sqlite3_open((dir.Path() / PreferenceStore::FileName).c_str(), &other), SQLITE_OK);
    }
    void TearDown() override { sqlite3_close(other); }
};

TEST_F(LockedFile, AWriteRefusedByALockedFileIsLoggedAndKeptInMemory) {
    PreferenceStore& store = *opened.store;

    // Another program holds the write lock for longer than the store waits.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        Log::Capture log;
        store.SetInt("Currency", 42);
        store.DeleteKey("HighScore");
        std::vector<std::string> errors = log.Lines(Log::Channel::Error);
        ASSERT_EQ(errors.size(), 2u) << log.ErrorText();
        EXPECT_NE(errors[0].find("\"Currency\" was not saved"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("locked"), std::string::npos) << errors[0];
        EXPECT_NE(errors[1].find("\"HighScore\" was not deleted"), std::string::npos) << errors[1];
        // The running game goes on with what it wrote.
        EXPECT_EQ(store.GetInt("Currency"), 42);
        EXPECT_FALSE(store.HasKey("HighScore"));
    }
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);

    Log::Capture log;
    store.SetInt("Currency", 43);
    opened.store.reset();
    PreferenceStore::OpenResult again = PreferenceStore::Open(dir.Path());
    ASSERT_TRUE(again.Ok()) << again.error;
    EXPECT_EQ(again.store->GetInt("Currency"), 43);
    EXPECT_EQ(again.store->GetInt("HighScore"), 900); // its deletion was never saved
    EXPECT_EQ(log.ErrorText(), "");
}

TEST_F(LockedFile, AValueTheFileRefusedOutlivesWhatAnotherCopySaves) {
    PreferenceStore& store = *opened.store;

    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Log::Capture log;
    store.SetInt("Currency", 42);
    store.DeleteKey("HighScore");
    EXPECT_EQ(store.AddInt("Currency", 8), 50);
    EXPECT_EQ(log.Lines(Log::Channel::Error).size(), 3u) << log.ErrorText();
    // The other program saves a value of its own, which the store reads in at its next look.
    ASSERT_EQ(sqlite3_exec(other, "INSERT INTO prefs VALUES('MusicVolume', 1, 0.5); COMMIT", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    store.Refresh();
    EXPECT_EQ(store.GetFloat("MusicVolume"), 0.5f);
    EXPECT_EQ(store.GetInt("Currency"), 50);
    EXPECT_FALSE(store.HasKey("HighScore"));

    // Once a write of the key goes through, the file has it again.
    EXPECT_EQ(store.AddInt("Currency", 1), 51);
    opened.store.reset();
    PreferenceStore::OpenResult again = PreferenceStore::Open(dir.Path());
    ASSERT_TRUE(again.Ok()) << again.error;
    EXPECT_EQ(again.store->GetInt("Currency"), 51);
    EXPECT_EQ(again.store->GetInt("HighScore"), 900);
    EXPECT_EQ(log.Lines(Log::Channel::Error).size(), 3u) << log.ErrorText();
}

} // namespace
