// The achievements package: the list read from its file, progress kept in the store, and the
// unlock written when the progress reaches the target.

#include "platform/sdk/AchievementsSdk.h"
#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/TempDirectory.h"

#include <gtest/gtest.h>

namespace {

// The second entry leaves out icon and counts, which shows that they are optional. The ids 1 and 7
// have a gap, so a lookup that took the id for a position in the list would fail.
const char* const TwoAchievements = R"(
[[achievement]]
id = 1
header = "First Ride"
icon = "ride"
target = 1
reward = 100
counts = "rides"

[[achievement]]
id = 7
header = "Close Call"
target = 3
reward = 250
)";

// The store key under which an unlock is saved, such as "isUnlocked7". The package is handed this
// function and does not choose the name itself.
std::string Unlocked(int32_t id) {
    return "isUnlocked" + std::to_string(id);
}

struct AchievementsSdkTest : ::testing::Test {
    // Declared before the package, so it is destroyed after it; the package is given only a raw
    // pointer to this store.
    std::unique_ptr<PreferenceStore> store = PreferenceStore::OpenInMemory();
    AchievementsSdk package;
    AchievementsSdkTest() {
        package.SetStore(store.get());
        package.SetUnlockedKey(Unlocked);
    }
    // The fatal assertion ends this helper only, not the test that called it.
    void Load(const char* text) {
        std::string error;
        ASSERT_TRUE(package.Load(text, error)) << error;
    }
};

TEST_F(AchievementsSdkTest, AListThatIsNotOneLeavesNoAchievementsAndSaysWhy) {
    struct Case {
        const char* what;
        const char* text;
        const char* reason;
    };
    // Each reason is a fragment that the error must contain, mostly the name of the field at
    // fault. 4294967296 is 2^32, which would turn into 0 if it were cut to 32 bits instead of
    // being refused.
    const Case cases[] = {
        {"not TOML", "[[achievement]\nid = 1", "not TOML"},
        {"no entries", "title = \"x\"", "no [[achievement]]"},
        {"no header", "[[achievement]]\nid = 1\ntarget = 1\nreward = 0", "\"header\""},
        {"a target in a text", "[[achievement]]\nid = 1\nheader = \"a\"\ntarget = \"3\"\nreward = 0",
         "\"target\""},
        {"a fractional reward", "[[achievement]]\nid = 1\nheader = \"a\"\ntarget = 3\nreward = 2.5",
         "\"reward\""},
        {"an id past 32 bits", "[[achievement]]\nid = 4294967296\nheader = \"a\"\ntarget = 1\nreward = 0",
         "\"id\""},
        {"a target of 0", "[[achievement]]\nid = 1\nheader = \"a\"\ntarget = 0\nreward = 0", "at least 1"},
        {"an id twice",
         "[[achievement]]\nid = 1\nheader = \"a\"\ntarget = 1\nreward = 0\n"
         "[[achievement]]\nid = 1\nheader = \"b\"\ntarget = 1\nreward = 0",
         "used twice"},
    };
    for (const Case& c : cases) {
        // Starts from a good list, so that an empty one afterwards proves the failed load cleared
        // it.
        Load(TwoAchievements);
        std::string error;
        EXPECT_FALSE(package.Load(c.text, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(package.List().empty()) << c.what;
    }
}

TEST_F(AchievementsSdkTest, AMissingOrBadFileIsOneLogLineAndNoAchievements) {
    TempDirectory dir;
    TempDirectory::WriteFile(dir.Path() / "bad.toml", "[[achievement]]\nid = \"one\"");
    for (const char* name : {"missing.toml", "bad.toml"}) {
        Load(TwoAchievements);
        Log::Capture log;
        EXPECT_FALSE(package.LoadFile(dir.Path() / name));
        EXPECT_TRUE(package.List().empty());
        // Loaded stays true after a failed read, so it does not tell whether there are any
        // achievements.
        EXPECT_TRUE(package.Loaded());
        ASSERT_EQ(log.Lines(Log::Channel::Error).size(), 1u) << name;
        EXPECT_NE(log.Lines(Log::Channel::Error)[0].find(name), std::string::npos);
    }
}

TEST_F(AchievementsSdkTest, ItUnlocksOnceWhenTheProgressReachesItsTarget) {
    Load(TwoAchievements);
    ASSERT_EQ(package.List().size(), 2u);
    EXPECT_EQ(package.Find(7)->header, "Close Call");
    std::vector<int32_t> unlocked;
    auto listening = package.onUnlocked.Connect([&](int32_t id) { unlocked.push_back(id); });

    // By id, by header and by the achievement itself: the same progress.
    EXPECT_TRUE(package.AddProgress(7, 1));
    EXPECT_TRUE(package.AddProgress(std::string_view("Close Call"), 1));
    EXPECT_EQ(package.Progress(7), 2);
    EXPECT_FALSE(package.IsUnlocked(7));
    EXPECT_EQ(store->GetInt(Unlocked(7)), 0);
    EXPECT_TRUE(unlocked.empty());

    // 2 + 5 would be 7, but progress is held at the target of 3. Reaching it writes the unlock to
    // the store and calls the listener once.
    EXPECT_TRUE(package.AddProgress(*package.Find(7), 5));
    EXPECT_EQ(package.Progress(7), 3); // stops at the target
    EXPECT_EQ(store->GetInt(Unlocked(7)), 1);
    EXPECT_TRUE(package.IsUnlocked(7));
    EXPECT_EQ(unlocked, std::vector<int32_t>{7});

    // More progress unlocks nothing again; counts below 1 add nothing.
    EXPECT_TRUE(package.AddProgress(7, 1));
    EXPECT_FALSE(package.AddProgress(1, 0));
    EXPECT_FALSE(package.AddProgress(1, -4));
    EXPECT_EQ(package.Progress(1), 0);
    EXPECT_EQ(unlocked, std::vector<int32_t>{7});
}

TEST_F(AchievementsSdkTest, SavedProgressOfAnIdNoLongerListedIsIgnored) {
    // Written straight to the store before the list is loaded, as if left by an earlier list that
    // still had 99.
    store->SetInt(AchievementsSdk::ProgressKey(99), 40);
    store->SetInt(Unlocked(99), 1);
    store->SetInt(AchievementsSdk::ProgressKey(7), 2);
    Load(TwoAchievements);
    // Starts after Load, so only the four calls on unlisted achievements can add to the two error
    // lines expected.
    Log::Capture log;
    EXPECT_EQ(package.Progress(99), 0);
    EXPECT_FALSE(package.IsUnlocked(99));
    EXPECT_FALSE(package.AddProgress(99, 1));
    EXPECT_FALSE(package.AddProgress(std::string_view("Gone"), 1));
    EXPECT_EQ(log.Lines(Log::Channel::Error).size(), 2u);
    // Left as it was saved, and the listed achievements go on from theirs.
    EXPECT_EQ(store->GetInt(AchievementsSdk::ProgressKey(99)), 40);
    // Saved at 2 of 3, so one more step unlocks it.
    EXPECT_EQ(package.Progress(7), 2);
    EXPECT_TRUE(package.AddProgress(7, 1));
    EXPECT_TRUE(package.IsUnlocked(7));
}

TEST_F(AchievementsSdkTest, ProgressAndUnlocksOutliveARestart) {
    TempDirectory dir;
    {
        // This store lives only inside the block, so it is closed before the same directory is
        // opened again. The package is pointed back at the in-memory store first, or it would be
        // left holding a dangling pointer.
        auto saved = PreferenceStore::Open(dir.Path());
        ASSERT_TRUE(saved.Ok()) << saved.error;
        package.SetStore(saved.store.get());
        Load(TwoAchievements);
        package.AddProgress(7, 2);
        package.AddProgress(1, 1);
        package.SetStore(store.get());
    }
    // A local too, destroyed before the fixture's package, which is why the test ends by switching
    // stores once more.
    auto reopened = PreferenceStore::Open(dir.Path());
    ASSERT_TRUE(reopened.Ok()) << reopened.error;
    package.SetStore(reopened.store.get());
    // The list was not loaded again: progress is looked up in whichever store is set now. 7 stands
    // at 2 of 3 and stays locked, while 1 has met its target of 1.
    EXPECT_EQ(package.Progress(7), 2);
    EXPECT_TRUE(package.IsUnlocked(1));
    EXPECT_FALSE(package.IsUnlocked(7));
    package.SetStore(store.get());
}

} // namespace
