// The rewarded-video coin store: counting completed videos per slot, paying out, keeping the
// count across launches, and the watch button without a connection.

#include "ads/AdsFixture.h"

#include "ads/WatchVideoStore.h"
#include "ads/WatchVideoStoreButtonClick.h"
#include "core/PrefKeys.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

// The pointers below lead into the store built last. A test that destroys that store calls
// MakeStore again before it reads them.
struct VideoStore : AdsFixture {
    WatchVideoStore* shop = nullptr;
    Text* count = nullptr;
    GameObject* error = nullptr;
    GameObject* inner = nullptr;

    // A store in its scene, as the garage's shop builds it.
    void MakeStore(int32_t videos, int32_t reward) {
        GameObject* canvas = MakeCanvas();
        GameObject* o = MakeElement(canvas, "Store", {600, 400});
        shop = o->AddComponent<WatchVideoStore>();
        shop->numberOfvideo = {videos};
        shop->watchVideoReward = {reward};
        count = MakeElement(o, "Count", {100, 40})->AddComponent<Text>();
        shop->watchedVideosCountText = {count};
        shop->TotalWatchVideoText = {MakeElement(o, "Total", {100, 40})->AddComponent<Text>()};
        shop->rewardTextWatchVideo = {MakeElement(o, "Reward", {100, 40})->AddComponent<Text>()};
        error = MakeElement(o, "Error", {100, 40});
        error->SetActive(false);
        inner = o;
        shop->storeInnerPanel = inner;
        shop->erroPanel = error;
        // The fields have to be filled before this frame: in it the store starts, registers itself
        // with the data container and writes the texts that the tests read next.
        Frame();
    }
};

// With three videos for 500 coins the text goes 1, 2, then the third video pays and puts it back
// to 0, and the fourth begins a new round at 1 with the balance still 500. With one video for 40
// coins each video pays at once, so the text stays at 0.
TEST_F(VideoStore, CountsTowardsThePayoutAndShowsTheCount) {
    struct Case {
        int32_t videos, reward;
        std::vector<int32_t> balance; // after each completed video
        std::vector<std::string> text;
    };
    const Case cases[] = {
        {3, 500, {0, 0, 500, 500}, {"1", "2", "0", "1"}},
        {1, 40, {40, 80}, {"0", "0"}},
    };
    for (const Case& c : cases) {
        // The store of the case before has to go first, because the data container must point at
        // the one made below.
        if (shop) {
            engine.Destroy(shop->gameObject);
            Frame();
        }
        // The first case leaves a saved count of 1, which the second store would otherwise start
        // from.
        PreferenceStore::Current().SetInt(PrefKeys::GetWatchVideo(0), 0);
        MakeStore(c.videos, c.reward);
        ASSERT_EQ(data->watchVideoStore.Get(), shop);
        EXPECT_EQ(shop->rewardTextWatchVideo[0]->GetText(), std::to_string(c.reward) + " Coins");
        EXPECT_EQ(shop->TotalWatchVideoText[0]->GetText(), std::to_string(c.videos));
        data->SetCoins(0);
        for (size_t i = 0; i < c.balance.size(); ++i) {
            // The reward goes by the stored id, and id 0 leads to the store's slot 0 instead of
            // paying coins directly.
            Data_Container::currentRewardedAdId = 0;
            data->RewardedAdWatched();
            EXPECT_EQ(data->Coins(), c.balance[i]) << c.videos << " video " << i;
            EXPECT_EQ(count->GetText(), c.text[i]) << c.videos << " video " << i;
        }
    }
}

// One video before the restart and two after it make the three that pay 500, so the payout proves
// that the saved count was continued and not just shown.
TEST_F(VideoStore, TheCountSurvivesARestart) {
    MakeStore(3, 500);
    shop->WatchVideoSuccess(0);
    EXPECT_EQ(count->GetText(), "1");
    engine.Destroy(shop->gameObject);
    Frame();
    MakeStore(3, 500); // the next launch's store reads the saved count
    EXPECT_EQ(count->GetText(), "1");
    data->SetCoins(0);
    shop->WatchVideoSuccess(0);
    shop->WatchVideoSuccess(0);
    EXPECT_EQ(data->Coins(), 500);
    EXPECT_EQ(WatchVideoStore::GetWatchedVideo(0), 0);
}

TEST_F(VideoStore, WithoutAConnectionTheButtonShowsTheMessageAndAsksNothing) {
    MakeStore(3, 500);
    Data_Container::currentRewardedAdId = 42;
    Network::SetOffline(true);
    shop->WatchVideoBtnClicked(0);
    // MakeStore leaves this panel inactive, so the click must have opened it.
    EXPECT_TRUE(error->ActiveSelf());
    EXPECT_EQ(Data_Container::currentRewardedAdId, 42);
    Network::SetOffline(false);
    shop->WatchVideoBtnClicked(3);
    EXPECT_EQ(Data_Container::currentRewardedAdId, 3); // online, the slot's id is stored
    // A slot the store does not have counts nothing and breaks nothing.
    shop->WatchVideoSuccess(3);
    EXPECT_EQ(WatchVideoStore::GetWatchedVideo(3), 0);
}

TEST_F(VideoStore, AButtonWithTheClickComponentOpensTheStore) {
    MakeStore(3, 500);
    // The inner panel is the store's own object here, so going back deactivates the store
    // component too. The click component on the other canvas has to reach the store although it is
    // inactive.
    shop->BackButtonClick();
    EXPECT_FALSE(inner->ActiveSelf());
    GameObject* canvas = MakeCanvas("Other");
    GameObject* b = MakeElement(canvas, "Open", {100, 40});
    b->AddComponent<Button>();
    b->AddComponent<WatchVideoStoreButtonClick>();
    ASSERT_TRUE(ui.Click(b));
    EXPECT_TRUE(inner->ActiveSelf());
}

} // namespace
