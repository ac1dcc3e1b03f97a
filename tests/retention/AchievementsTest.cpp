// The game's side of the achievements: a row's claim button and its one-time reward, the
// claim kept over a restart, the progress adapter, the ride's events counting towards the
// list, and the rewards package's grants reaching the data container.

#include "core/Data_Container.h"
#include "core/PrefKeys.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/sdk/AchievementsSdk.h"
#include "platform/sdk/DailyRewardsSdk.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/TempDirectory.h"
#include "platform/ui/Button.h"
#include "retention/AchievementElement.h"
#include "retention/AchievementProgressBinder.h"
#include "retention/AchievementsManager.h"
#include "retention/DailyRewardsOpener.h"
#include "retention/ProgressAchievementHandle.h"
#include "ride/KQ_PlayerHandler.h"

#include <gtest/gtest.h>

namespace {

// The tests rely on these numbers: claiming id 4 adds 250, and 20 coins or one ride complete ids 5
// and 3. Change them together with the expectations.
const char* const List = R"(
[[achievement]]
id = 3
header = "First Ride"
target = 1
reward = 100
counts = "rides"

[[achievement]]
id = 4
header = "Close Call"
target = 5
reward = 250
counts = "near-misses"

[[achievement]]
id = 5
header = "Coin Collector"
target = 20
reward = 300
counts = "coins"
)";

// The folder is declared first and so outlives the store and the engine, which lets a test end and
// reopen both over the same saved data. The achievement list sits in a shared object outside the
// fixture, so the constructor loads it again for each test.
struct AchievementsTest : ::testing::Test {
    TempDirectory dir;
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<Engine> engine;
    Data_Container* data = nullptr;
    int coinUpdates = 0;

    AchievementsTest() {
        std::string error;
        EXPECT_TRUE(AchievementsSdk::Shared().Load(List, error)) << error;
        Start();
    }
    // The engine goes while the store is still current, so components being destroyed can still
    // reach it. The current pointer is then cleared before the store member itself is freed.
    ~AchievementsTest() override {
        engine.reset();
        PreferenceStore::SetCurrent(nullptr);
    }
    // A launch of the game over the saved data.
    void Start() {
        // The old engine ends before its store, and the store closes before the same folder is
        // opened again. Every object of the previous launch is gone after this, so pointers to its
        // rows must not be used; coinUpdates runs on.
        engine.reset();
        store.reset();
        auto opened = PreferenceStore::Open(dir.Path());
        ASSERT_TRUE(opened.Ok()) << opened.error;
        store = std::move(opened.store);
        PreferenceStore::SetCurrent(store.get());
        engine = std::make_unique<Engine>();
        data = GameObject::Create("Data")->AddComponent<Data_Container>();
        data->onCoinsUpdate.Add([this] { ++coinUpdates; });
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Step(1.f / 60);
    }
    // A row with its claim button, shown.
    AchievementElement* Row(int32_t id) {
        // The object stays inactive while it is put together, so the row has its id and its button
        // before it is first shown. The frame at the end lets it start.
        GameObject* o = GameObject::Create("Row" + std::to_string(id));
        o->SetActive(false);
        auto* row = o->AddComponent<AchievementElement>();
        row->SetAchievementID(id);
        GameObject* b = GameObject::Create("ClaimButton", &o->transform);
        row->claimButton = b->AddComponent<Button>();
        o->SetActive(true);
        Frames(1);
        return row;
    }
    // This reads the button's own flag, whatever the state of the row above it.
    bool ButtonShown(AchievementElement* row) { return row->claimButton->gameObject->ActiveSelf(); }
    // Switching off and on makes the row go through being shown again, without a frame in between.
    void Reactivate(AchievementElement* row) {
        row->gameObject->SetActive(false);
        row->gameObject->SetActive(true);
    }
};

TEST_F(AchievementsTest, AnUnlockedAchievementIsClaimedOncePaysOnceAndStaysClaimedAfterARestart) {
    store->SetInt(PrefKeys::Currency, 1000);
    // The unlock is saved before the row exists, because the row decides about its button when it
    // is shown.
    store->SetInt(PrefKeys::IsUnlocked(4), 1);
    AchievementElement* row = Row(4);
    EXPECT_TRUE(ButtonShown(row));

    row->claimButton->Press();
    // The 1000 saved above plus the 250 of id 4.
    EXPECT_EQ(store->GetInt(PrefKeys::Currency), 1250);
    EXPECT_EQ(store->GetInt(PrefKeys::IsAchievementClaimed(4)), 1);
    EXPECT_EQ(coinUpdates, 1);
    EXPECT_FALSE(ButtonShown(row));
    Reactivate(row);
    EXPECT_FALSE(ButtonShown(row));

    // Shown again by hand and clicked: nothing more is paid.
    row->claimButton->gameObject->SetActive(true);
    // A second press must be stopped by the saved claim, since the button is visible again and can
    // no longer prevent it.
    row->claimButton->Press();
    EXPECT_EQ(store->GetInt(PrefKeys::Currency), 1250);
    EXPECT_EQ(store->GetInt(PrefKeys::IsAchievementClaimed(4)), 1);

    // From here `row` points to a destroyed object; the claim can only come from the store's
    // files.
    Start();
    AchievementElement* again = Row(4);
    EXPECT_TRUE(again->IsClaimed());
    EXPECT_FALSE(ButtonShown(again));
    // The call goes past the hidden button, so the claim method itself has to refuse to pay twice.
    again->OnAchivementClaimed();
    EXPECT_EQ(store->GetInt(PrefKeys::Currency), 1250);
}

TEST_F(AchievementsTest, ALockedAchievementShowsNoClaimAndPaysNothing) {
    AchievementElement* row = Row(3);
    EXPECT_FALSE(row->IsUnlocked());
    EXPECT_FALSE(ButtonShown(row));
    // The button is forced into view to reach the claim of a row that is still locked; the press
    // pays nothing and hides the button again.
    row->claimButton->gameObject->SetActive(true);
    Log::Capture log;
    row->claimButton->Press();
    EXPECT_EQ(store->GetInt(PrefKeys::Currency), 0);
    EXPECT_FALSE(row->IsClaimed());
    EXPECT_FALSE(ButtonShown(row));

    // A row without a button, or of an id the list no longer has, just shows what it can.
    auto* bare = GameObject::Create("Bare")->AddComponent<AchievementElement>();
    bare->SetAchievementID(99);
    store->SetInt(PrefKeys::IsUnlocked(99), 1);
    Frames(1);
    bare->OnAchivementClaimed();
    EXPECT_EQ(store->GetInt(PrefKeys::Currency), 0);
    // With no list entry there is no reward to add, so the balance stays 0, yet the claim is still
    // recorded.
    EXPECT_TRUE(bare->IsClaimed());
}

TEST_F(AchievementsTest, TheHandleAddsItsCountButExactlyOneById) {
    auto* handle = GameObject::Create("Handle")->AddComponent<ProgressAchievementHandle>();
    AchievementsSdk& package = AchievementsManager::Package();
    handle->countProgress = 3;
    // Adding by header uses countProgress, so 3 is added to the achievement with that text.
    handle->AddProgress(std::string("Close Call"));
    EXPECT_EQ(package.Progress(4), 3);
    handle->AddProgress(4); // exactly 1, and the count is 1 from now on
    EXPECT_EQ(package.Progress(4), 4);
    EXPECT_EQ(handle->countProgress, 1);
    // Adding by entry uses countProgress too, which the call by id has left at 1: 4 + 1 = 5 meets
    // the target, and the unlock is saved.
    handle->AddProgress(*package.Find(4));
    EXPECT_EQ(package.Progress(4), 5);
    EXPECT_EQ(store->GetInt(PrefKeys::IsUnlocked(4)), 1);
    // An amount given with the id is added as it is, whatever countProgress holds.
    handle->AddProgress(5, 7);
    EXPECT_EQ(package.Progress(5), 7);
}

TEST_F(AchievementsTest, TheRidesEventsCountTowardsTheirAchievements) {
    GameObject::Create("Achievements")->AddComponent<AchievementProgressBinder>();
    // The binder needs this frame to start listening; events raised earlier would not count.
    Frames(1);
    for (int i = 0; i < 3; ++i)
        KQ_PlayerHandler::OnNearMiss.Invoke(nullptr, 10, 0);
    // Five events of 5 coins make 25, but progress stops at the target of 20.
    for (int i = 0; i < 5; ++i)
        KQ_PlayerHandler::OnCoinCollected.Invoke(nullptr, 5);
    // A death ends the ride and counts as one, which is all that id 3 needs.
    KQ_PlayerHandler::OnPlayerDied.Invoke(nullptr);
    AchievementsSdk& package = AchievementsManager::Package();
    EXPECT_EQ(package.Progress(4), 3);
    EXPECT_EQ(package.Progress(5), 20);
    EXPECT_EQ(store->GetInt(PrefKeys::IsUnlocked(5)), 1);
    EXPECT_EQ(store->GetInt(PrefKeys::IsUnlocked(3)), 1);
    EXPECT_EQ(store->GetInt(PrefKeys::IsUnlocked(4)), 0);

    // Gone with its scene, the binder counts nothing more.
    engine->RegisterScene("Empty", [] {});
    // The ride's events are static and outlive the scene, so the binder has to let go of them when
    // it is destroyed. The frames after the call let the change of scene happen first.
    engine->LoadScene("Empty");
    Frames(2);
    KQ_PlayerHandler::OnNearMiss.Invoke(nullptr, 10, 0);
    EXPECT_EQ(package.Progress(4), 3);
}

TEST_F(AchievementsTest, TheCalendarPaysThroughTheDataContainerAndTimedRewardsAreLogged) {
    DailyRewardsSdk rewards;
    // The clock stands at noon UTC of a fixed day, so both daily claims fall on the same day
    // whenever the test is run.
    rewards.SetClock(
        [] { return std::chrono::system_clock::time_point(std::chrono::hours(24 * 20000 + 12)); });
    // The grants reach the data container only through this connection, so it comes before the
    // first claim.
    DailyRewardsOpener::Connect(rewards);
    EXPECT_EQ(rewards.ClaimDaily(), DailyRewardsSdk::Claim::Granted);
    EXPECT_EQ(store->GetInt(PrefKeys::Currency), 100);
    EXPECT_EQ(coinUpdates, 1);
    EXPECT_EQ(rewards.ClaimDaily(), DailyRewardsSdk::Claim::AlreadyToday);
    EXPECT_EQ(store->GetInt(PrefKeys::Currency), 100);

    Log::Capture log;
    EXPECT_EQ(rewards.ClaimTimed(2), DailyRewardsSdk::Claim::Granted);
    // A timed reward leaves a line in the error channel and no coins: the balance is still the
    // calendar's 100.
    EXPECT_TRUE(log.Contains(Log::Channel::Error, "Claimed Time Reward With Index : 2"));
    EXPECT_EQ(store->GetInt(PrefKeys::Currency), 100);
}

} // namespace
