// The house native panel: which game it offers by the panel document, showing only once its
// picture is there, going to the store, and the two components that show it.

#include "promo/ChartboostManager.h"
#include "promo/PromoFixture.h"
#include "promo/ShouldGamePlayNativeBeShown.h"
#include "promo/ShowNativeChartboost.h"

#include "platform/ui/RawImage.h"

#include <gtest/gtest.h>

namespace {

// Each online panel makes two requests, one for its document and one for the picture of the game
// it offers. The pictures differ in size, so the width of the texture tells which game was chosen.
struct HousePanel : PromoFixture {
    // A house panel whose two pictures are 4 x 4 (first game) and 6 x 6 (second game).
    ChartboostManager* Panel(const std::string& document,
                             CustomPrmotionalListNo list = CustomPrmotionalListNo::ListNo1) {
        // The enumerators serve as indices from zero, and names count from one: ListNo2 uses
        // "panel2" and index 1 of the container's array.
        const std::string n = std::to_string(static_cast<int>(list) + 1);
        server.SetJson("panel" + n, document);
        server.SetBody("first.png", PngBytes(4, 4));
        server.SetBody("second.png", PngBytes(6, 6));
        GameObject* o = MakeElement(canvas, "House" + n, {300, 200});
        auto* house = o->AddComponent<ChartboostManager>();
        house->customPrmotionalListNo = list;
        house->serverlink = server.Url("/json/panel" + n);
        house->ChartboostImageLink = server.Url("/png/first.png");
        house->ChartboostSecondImageLink = server.Url("/png/second.png");
        GameObject* bg = MakeElement(o, "Bg", {300, 200});
        house->ChartboostImage = bg->AddComponent<RawImage>();
        // The background starts hidden, so finding it active later means that something showed it.
        bg->SetActive(false);
        house->ChartboostBg = bg;
        auto& slots = container->chartboostManagersArray;
        // The array is indexed by list, so it grows until the index exists; a panel for ListNo2
        // alone would leave entry 0 empty. A later panel of the same list takes the entry over.
        if (slots.size() <= static_cast<size_t>(list)) slots.resize(static_cast<size_t>(list) + 1);
        slots[static_cast<size_t>(list)] = house;
        return house;
    }
    static std::string Document(const std::string& bundle) {
        // The second link comes first in the text, so the keys have to be read by name and not by
        // position.
        return R"({"Gameurl2":"https://second.example","FirstGameBundleID":")" + bundle +
               R"(","Gameurl1":"https://first.example"})";
    }
};

TEST_F(HousePanel, ThisGameIsNeverOfferedToItself) {
    struct Case {
        std::string what;
        std::string document;
        std::string url;
        bool first;
        int pictureSide;
    };
    // Only an identifier exactly equal to App moves the offer to the second game. Upper case or no
    // identifier at all counts as another game, and the first one stays.
    const std::vector<Case> cases = {
        {"another game first", Document("com.example.other"), "https://first.example", true, 4},
        {"this game first: the second is offered", Document(App), "https://second.example", false, 6},
        {"an identifier differing in case is another game", Document("COM.PEDALRUSH.GAME"),
         "https://first.example", true, 4},
        {"no identifier", R"({"Gameurl1":"https://first.example"})", "https://first.example", true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = server.Requests();
        ChartboostManager* house = Panel(c.document);
        Settle(before + 2);
        EXPECT_EQ(house->GameURL, c.url);
        EXPECT_EQ(house->firstChartboostImageFlag, c.first);
        ASSERT_TRUE(house->isImageDownloaded);
        ASSERT_TRUE(house->ChartboostImage->texture);
        EXPECT_EQ(house->ChartboostImage->texture->Width(), c.pictureSide);
        EXPECT_FALSE(house->ChartboostBg->ActiveSelf()) << "the download alone shows nothing";
    }
}

TEST_F(HousePanel, ShowingWaitsForThePictureAndTheStoreHidesThePanelFirst) {
    server.SetJson("panel1", Document("com.example.other"));
    ChartboostManager* house = Panel(Document("com.example.other"));
    // The link is swapped after Panel has set it and before the wait, so the first fetch already
    // meets the failing address.
    house->ChartboostImageLink = server.Url("/status/503"); // the first picture fails
    Settle(2);
    EXPECT_FALSE(house->isImageDownloaded);
    EXPECT_EQ(Count(Log::Channel::Plain, "house panel picture: "), 1u);

    house->ChartboostImageLink = server.Url("/png/first.png");
    house->showchartBoost(); // starts the picture again, still hidden
    EXPECT_FALSE(house->ChartboostBg->ActiveSelf());
    // Document, failed picture and second try make three requests: the retry does not fetch the
    // document again.
    Settle(3);
    EXPECT_TRUE(house->isImageDownloaded);
    // The request to show is not remembered while the picture loads; it takes another call once
    // the picture is there.
    EXPECT_FALSE(house->ChartboostBg->ActiveSelf());
    house->showchartBoost();
    EXPECT_TRUE(house->ChartboostBg->ActiveSelf());

    // Starts as true, so the check below fails if the launcher is never called.
    bool shownWhileOpening = true;
    // Takes the place of the current launcher and notes whether the panel is still visible at the
    // moment the link is opened, which a check after GoToPlayStore could not tell.
    Application::SetUrlLauncher([&](const std::string& url) {
        opened.push_back(url);
        shownWhileOpening = house->ChartboostBg->ActiveSelf();
        return true;
    });
    house->GoToPlayStore();
    EXPECT_EQ(opened, std::vector<std::string>{"https://first.example"});
    EXPECT_FALSE(shownWhileOpening);

    // The picture is already there, yet without a network the panel is refused and the reason
    // logged.
    Network::SetOffline(true);
    house->showchartBoost();
    EXPECT_FALSE(house->ChartboostBg->ActiveSelf());
    EXPECT_EQ(Count(Log::Channel::Plain, "internet is not available"), 1u);
}

TEST_F(HousePanel, OfflineStartLeavesNoLinkToOpen) {
    Network::SetOffline(true);
    ChartboostManager* house = Panel(Document("com.example.other"));
    // Nothing should be requested, so there is no count to wait for; the frames give a wrong
    // request time to start.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_TRUE(house->firstChartboostImageFlag);
    // The links come with the document; as none was fetched, going to the store must launch
    // nothing.
    house->GoToPlayStore();
    EXPECT_TRUE(opened.empty());
}

TEST_F(HousePanel, AStarterShowsThePanelOfItsList) {
    ChartboostManager* first = Panel(Document("com.example.other"), CustomPrmotionalListNo::ListNo1);
    ChartboostManager* second = Panel(Document("com.example.other"), CustomPrmotionalListNo::ListNo2);
    // Both panels need their document and picture before the starter wakes, since a panel without
    // its picture does not show.
    Settle(4);
    GameObject* o = MakeElement(canvas, "Starter", {1, 1});
    // The starter acts when it is activated, so its object stays inactive until the list is set;
    // otherwise it could wake with the default list.
    o->SetActive(false);
    auto* starter = o->AddComponent<ShowNativeChartboost>();
    starter->customPrmotionalListNo = CustomPrmotionalListNo::ListNo2;
    o->SetActive(true);
    EXPECT_EQ(starter->ListNoToGo(), 1);
    EXPECT_FALSE(first->ChartboostBg->ActiveSelf());
    EXPECT_TRUE(second->ChartboostBg->ActiveSelf());
}

TEST_F(HousePanel, TheInRidePanelFollowsTheFlagEachTimeItsSwitchWakes) {
    GameObject* panel = MakeElement(canvas, "RidePanel", {200, 100});
    GameObject* o = MakeElement(canvas, "RidePanelSwitch", {1, 1});
    o->SetActive(false);
    o->AddComponent<ShouldGamePlayNativeBeShown>()->customGamePlayNativePanel = panel;
    // Clear, set and clear again covers a change of the flag in both directions.
    for (bool flag : {false, true, false}) {
        SCOPED_TRACE(flag ? "flag set" : "flag clear");
        ads->showCustomNativeAdsFlag = flag;
        // The panel is put into the opposite state first, so the check cannot pass on what the
        // last pass left behind.
        panel->SetActive(!flag);
        o->SetActive(true);
        EXPECT_EQ(panel->ActiveSelf(), flag);
        // Put to sleep so that the next pass wakes the switch again; the flag is followed on
        // waking.
        o->SetActive(false);
    }
}

} // namespace
