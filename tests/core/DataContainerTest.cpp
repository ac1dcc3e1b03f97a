#include "core/CoreFixture.h"
#include "core/Data_Container.h"
#include "core/PrefKeys.h"
#include "platform/log/Log.h"
#include "platform/store/StoreTransaction.h"

#include <stdlib.h>

#include <filesystem>
#include <limits>

namespace {

// Stands in for the rewarded-video store: counts the videos it is told about.
struct FakeVideoStore : Component {
    PR_COMPONENT(FakeVideoStore, Component)
public:
    int watched = -1;
    void WatchVideoSuccess(int slot) { watched = slot; }
};
PR_DESCRIBE(FakeVideoStore) {
    type.Operation("WatchVideoSuccess", &FakeVideoStore::WatchVideoSuccess);
}

struct DataContainerTest : CoreFixture {
    Data_Container* data = GameObject::Create("Data")->AddComponent<Data_Container>();
    int updates = 0;
    DataContainerTest() {
        data->onCoinsUpdate.Add([this] { ++updates; });
        Data_Container::currentRewardedAdId = 0;
    }
};

TEST_F(DataContainerTest, FreshInstallHasNothing) {
    EXPECT_EQ(data->Coins(), 0);
    EXPECT_EQ(Prefs().GetInt(PrefKeys::Owned("Bike1")), 0);
    for (const char* key : {PrefKeys::TwoWay, PrefKeys::TimeAttack, PrefKeys::CityImage, PrefKeys::Island})
        EXPECT_EQ(Prefs().GetInt(key), 0) << key;
}

TEST_F(DataContainerTest, EveryWriteRaisesTheEventEvenWithTheSameValue) {
    data->SetCoins(0);
    EXPECT_EQ(updates, 1);
    Data_Container::CoinsAddition(40);
    EXPECT_EQ(Prefs().GetInt(PrefKeys::Currency), 40);
    EXPECT_EQ(updates, 2);
    // A direct write to the key raises nothing.
    Prefs().SetInt(PrefKeys::Currency, 45);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(data->Coins(), 45);
}

TEST_F(DataContainerTest, AddedCoinsStopAtTheLimitsOfTheBalance) {
    constexpr int32_t Max = std::numeric_limits<int32_t>::max();
    constexpr int32_t Min = std::numeric_limits<int32_t>::min();
    struct Case {
        int32_t balance;
        int32_t added;
        int32_t expected;
    };
    for (Case c : {Case{100, 25, 125}, Case{Max, 25, Max}, Case{Max - 10, 25, Max}, Case{Min, -1, Min},
                   Case{Max, Min, -1}}) {
        data->SetCoins(c.balance);
        int before = updates;
        Data_Container::CoinsAddition(c.added);
        EXPECT_EQ(data->Coins(), c.expected) << c.balance << " + " << c.added;
        EXPECT_EQ(updates, before + 1);
    }
    data->SetCoins(Max - 1);
    Data_Container::currentRewardedAdId = 9999;
    data->RewardedAdWatched();
    EXPECT_EQ(data->Coins(), Max);
}

// Two copies of the game sharing one fresh data folder. This test's copy is the current store
// while it lives; the fixture's store comes back after, and the folder goes.
struct TwoCopies {
    std::filesystem::path dir = MakeFolder();
    PreferenceStore::OpenResult mine = PreferenceStore::Open(dir);
    PreferenceStore::OpenResult other = PreferenceStore::Open(dir);
    PreferenceStore* restore;

    explicit TwoCopies(PreferenceStore* fixtureStore) : restore(fixtureStore) {
        PreferenceStore::SetCurrent(mine.store.get());
    }
    ~TwoCopies() {
        PreferenceStore::SetCurrent(restore);
        mine.store.reset();
        other.store.reset();
        std::filesystem::remove_all(dir);
    }
    bool Ok() const { return mine.Ok() && other.Ok(); }

    static std::filesystem::path MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pr-copies-XXXXXX").string();
        return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
    }
};

// Two copies of the game share the saved data: coins the other copy added since this one last
// looked are kept.
TEST_F(DataContainerTest, CoinsAddToWhatAnotherCopySaved) {
    TwoCopies copies(store.get());
    ASSERT_TRUE(copies.Ok()) << copies.mine.error << copies.other.error;
    data->SetCoins(100);
    copies.other.store->AddInt(PrefKeys::Currency, 10);
    Data_Container::CoinsAddition(25);
    EXPECT_EQ(data->Coins(), 135);
}

// A purchase takes the coins and writes the item together, or does neither.
TEST_F(DataContainerTest, SpendingGrantsTogetherWithTheCoins) {
    struct Case {
        int32_t balance;
        int32_t price;
        bool grantCancels; // the item turned out to be owned already
        bool spent;
    };
    for (Case c : {Case{1500, 1500, false, true}, Case{1499, 1500, false, false},
                   Case{5000, 1500, true, false}, Case{-10, 0, false, false}, Case{100, -50, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.balance << " for " << c.price);
        Prefs().DeleteAll();
        data->SetCoins(c.balance);
        const int before = updates;
        const bool spent = data->SpendCoins(c.price, [&](StoreTransaction& t) {
            t.SetInt("ItemOwned", 1);
            if (c.grantCancels) t.Cancel();
        });
        EXPECT_EQ(spent, c.spent);
        EXPECT_EQ(data->Coins(), c.spent ? c.balance - c.price : c.balance);
        EXPECT_EQ(Prefs().GetInt("ItemOwned"), c.spent ? 1 : 0);
        EXPECT_EQ(updates - before, c.spent ? 1 : 0);
    }
}

// The price is checked against the latest saved balance: coins another copy of the game spent
// since this one last looked are not spent twice.
TEST_F(DataContainerTest, SpendingSeesWhatAnotherCopySpent) {
    TwoCopies copies(store.get());
    ASSERT_TRUE(copies.Ok()) << copies.mine.error << copies.other.error;
    data->SetCoins(2000);
    copies.other.store->Refresh();
    copies.other.store->AddInt(PrefKeys::Currency, -1000);
    auto grant = [](StoreTransaction& t) { t.SetInt("RoadBikeOwned", 1); };
    EXPECT_FALSE(data->SpendCoins(1500, grant));
    EXPECT_EQ(data->Coins(), 1000);
    EXPECT_TRUE(data->SpendCoins(1000, grant));
    // What reached the file, as a fresh start of the game reads it.
    PreferenceStore::OpenResult reread = PreferenceStore::Open(copies.dir);
    ASSERT_TRUE(reread.Ok()) << reread.error;
    EXPECT_EQ(reread.store->GetInt(PrefKeys::Currency), 0);
    EXPECT_EQ(reread.store->GetInt("RoadBikeOwned"), 1);
}

TEST_F(DataContainerTest, RewardIdsGrantWhatTheyName) {
    struct Case {
        int id;
        int added;
    };
    for (Case c : {Case{9999, 1000}, Case{999, 1000}, Case{5, 0}, Case{1, 0}}) {
        data->SetCoins(100);
        Data_Container::currentRewardedAdId = c.id;
        data->RewardedAdWatched();
        EXPECT_EQ(data->Coins(), 100 + c.added) << "id " << c.id;
    }
    // The id is not reset: a second report grants again.
    Data_Container::currentRewardedAdId = 9999;
    data->SetCoins(0);
    data->RewardedAdWatched();
    data->RewardedAdWatched();
    EXPECT_EQ(data->Coins(), 2000);
}

TEST_F(DataContainerTest, RewardZeroGoesToAnActiveVideoStoreOnly) {
    Data_Container::currentRewardedAdId = 0;
    data->RewardedAdWatched(); // no store registered: nothing, no crash
    EXPECT_EQ(data->Coins(), 0);

    GameObject* storeObject = GameObject::Create("Store");
    auto* store = storeObject->AddComponent<FakeVideoStore>();
    data->watchVideoStore = store;
    store->SetEnabled(false);
    data->RewardedAdWatched();
    EXPECT_EQ(store->watched, -1);
    store->SetEnabled(true);
    storeObject->SetActive(false);
    data->RewardedAdWatched();
    EXPECT_EQ(store->watched, -1);
    storeObject->SetActive(true);
    data->RewardedAdWatched();
    EXPECT_EQ(store->watched, 0);
    EXPECT_EQ(data->Coins(), 0);
}

TEST_F(DataContainerTest, DailyRewardOnlyForDaysOfTheWeek) {
    Data_Container::DailyRewardCallBack(6, 250);
    EXPECT_EQ(data->Coins(), 250);
    Data_Container::DailyRewardCallBack(7, 250);
    Data_Container::DailyRewardCallBack(-1, 250);
    EXPECT_EQ(data->Coins(), 250);
    Data_Container::DailyRewardCallBack(0, 10);
    EXPECT_EQ(data->Coins(), 260);
}

// The calendar's own transaction carries the prize: the same days count, and the balance
// changes (and is announced) only once the transaction is saved.
TEST_F(DataContainerTest, DailyRewardInsideTheCalendarsTransaction) {
    Prefs().Transaction([&](StoreTransaction& t) {
        Data_Container::DailyRewardCallBack(6, 250, t);
        Data_Container::DailyRewardCallBack(7, 250, t);
        Data_Container::DailyRewardCallBack(-1, 250, t);
        EXPECT_EQ(data->Coins(), 0);
        EXPECT_EQ(updates, 0);
    });
    EXPECT_EQ(data->Coins(), 250);
    Prefs().Transaction([&](StoreTransaction& t) {
        Data_Container::DailyRewardCallBack(0, 10, t);
        t.Cancel();
    });
    EXPECT_EQ(data->Coins(), 250);
    Data_Container::CoinsChanged();
    EXPECT_EQ(updates, 1);
}

TEST_F(DataContainerTest, TimeRewardOnlyLogs) {
    Log::Capture capture;
    Data_Container::TimeRewardCallBack(2);
    EXPECT_EQ(capture.Count(Log::Channel::Error, "Claimed Time Reward With Index : 2"), 1);
    EXPECT_EQ(data->Coins(), 0);
}

TEST_F(DataContainerTest, CashIsASeparateSlotWithoutEvent) {
    Data_Container::SetCash(30);
    EXPECT_EQ(Data_Container::Cash(), 30);
    EXPECT_EQ(data->Coins(), 0);
    EXPECT_EQ(updates, 0);
}

TEST_F(DataContainerTest, GrantingWithoutAContainerIsLoggedNotFatal) {
    engine.DestroyImmediate(data->gameObject);
    Log::Capture capture;
    Data_Container::CoinsAddition(5);
    EXPECT_TRUE(capture.Contains(Log::Channel::Error, "no Data_Container"));
    EXPECT_EQ(Prefs().GetInt(PrefKeys::Currency), 0);
}

TEST_F(DataContainerTest, SurvivesSceneLoadsOnceStarted) {
    engine.RegisterScene("A", [] {});
    engine.RegisterScene("B", [] {});
    engine.Step(0.01f); // Start marks it to survive
    engine.LoadSceneNow("B");
    EXPECT_EQ(Data_Container::Instance(), data);
}

} // namespace
