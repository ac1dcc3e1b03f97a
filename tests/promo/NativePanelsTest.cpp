// The small and advanced promotion panels over a downloaded catalogue: the rotation with its
// 4 s slots and 0.2 s skips, copies made while icons are missing, the house-panel flag,
// deactivation, opening slots by id and the advanced panel opened from a small one.

#include "promo/ChartboostManager.h"
#include "promo/CustomNativeAdAutoLoader.h"
#include "promo/CustomNativeAdvanceAdAutoLoader.h"
#include "promo/PromoFixture.h"
#include "promo/ShowNativeChartboost.h"

#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace {

// The tests load a catalogue, wait for it, build a panel that is inactive and fully wired, and
// then activate it, which starts the rotation or the icon check. Settle again takes the total
// number of requests: two documents for each catalogue and one for each icon, whether it arrives
// or fails.
struct NativePanels : PromoFixture {
    // Small panels stay hidden while this flag is clear, so it is set for all tests and cleared by
    // the one that needs it so.
    NativePanels() { ads->showCustomNativeAdsFlag = true; }

    // A catalogue for `list` whose documents name its games "L<list> game N" and link them to
    // "https://l<list>.example/N"; an empty icon body fails.
    JsonParsing* Catalogue(CustomPrmotionalListNo list, const std::vector<std::string>& icons) {
        const std::string n = std::to_string(static_cast<int>(list) + 1);
        std::string links = "{", names = "{";
        // The documents have keys for slots 1 to 4 only; slot 5 gets neither a link nor a name
        // here.
        for (int slot = 1; slot <= 4; ++slot) {
            const std::string s = std::to_string(slot);
            links += std::string(slot > 1 ? "," : "") + "\"Gameurl" + s + "\":\"https://l" + n + ".example/" +
                     s + "\"";
            names += std::string(slot > 1 ? "," : "") + "\"GameName" + s + "\":\"L" + n + " game " + s +
                     "\",\"GameDesc" + s + "\":\"about " + s + "\"";
        }
        server.SetJson("links" + n, links + "}");
        server.SetJson("names" + n, names + "}");
        // The prefix keeps the pictures of two lists apart on the server. Icon files count from 0,
        // so "list1-2.png" belongs to slot 3 of list 1.
        return Downloader(list, Icons(icons, "list" + n + "-"));
    }
    // Turns presence flags into icon bodies: true becomes a valid 4 x 4 picture, false an empty
    // body, which the server answers with a failure.
    static std::vector<std::string> Pictures(const std::vector<bool>& present) {
        std::vector<std::string> bodies;
        for (bool p : present)
            bodies.push_back(p ? PngBytes(4, 4) : std::string());
        return bodies;
    }

    // A small panel of `list`, hidden as the scene leaves it.
    CustomNativeAdAutoLoader* Small(CustomPrmotionalListNo list) {
        GameObject* o = MakeElement(canvas, "SmallPanel", {100, 100});
        // Inactive before the component is added, so nothing runs until the fields are wired and
        // the test activates the object. The icons, cross and label are hidden as well, so
        // whatever is visible later was switched on by the panel.
        o->SetActive(false);
        auto* p = o->AddComponent<CustomNativeAdAutoLoader>();
        p->customPrmotionalListNo = list;
        GameObject* icons = MakeElement(o, "Icons", {64, 64});
        icons->SetActive(false);
        p->IconObject = icons;
        p->GameImageArray = Images(icons, 5, "Icon");
        for (const Ref<Image>& image : p->GameImageArray)
            image->gameObject->SetActive(false);
        p->crossButton = MakeElement(o, "Cross", {20, 20});
        p->label = MakeElement(o, "Label", {60, 20});
        p->crossButton->SetActive(false);
        p->label->SetActive(false);
        return p;
    }
    // The advanced panel with its texts and the house-panel starter under it, known to the
    // container.
    CustomNativeAdvanceAdAutoLoader* Advanced() {
        GameObject* o = MakeElement(canvas, "AdvancedPanel", {600, 400});
        // Kept inactive while it is wired, as with the small panel; activating it makes it copy
        // names and icons.
        o->SetActive(false);
        auto* p = o->AddComponent<CustomNativeAdvanceAdAutoLoader>();
        GameObject* icons = MakeElement(o, "Icons", {600, 400});
        p->IconObject = icons;
        p->GameImageArray = Images(icons, 5, "Icon");
        for (const Ref<Image>& image : p->GameImageArray)
            image->gameObject->SetActive(false);
        for (int i = 0; i < 5; ++i) {
            p->GameNamesArray.push_back(
                MakeElement(o, "Name" + std::to_string(i), {100, 20})->AddComponent<Text>());
            p->GameDescriptionArray.push_back(
                MakeElement(o, "Desc" + std::to_string(i), {100, 20})->AddComponent<Text>());
        }
        // As a child of the panel the starter wakes along with it, so opening the advanced panel
        // also brings up a house panel.
        MakeElement(o, "HousePanelStarter", {1, 1})->AddComponent<ShowNativeChartboost>();
        container->customNativeAdvanceAdAutoLoader = p;
        return p;
    }
    // The index of the one active panel image, -1 for none, -2 for several.
    static int Shown(const NativePromoPanel& p) {
        int shown = -1;
        // The first active image sets the index and a second turns it into -2. That value sticks,
        // because a third also finds something other than -1.
        for (size_t i = 0; i < p.GameImageArray.size(); ++i)
            if (p.GameImageArray[i]->gameObject->ActiveSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;
    }
    // The game second of every change of the shown image over `seconds`, with what it became.
    std::vector<std::pair<float, int>> Changes(const NativePromoPanel& p, float seconds) {
        std::vector<std::pair<float, int>> changes;
        const float start = Time::GameTime();
        // What is already shown at the start is not reported; only later differences are.
        int last = Shown(p);
        while (Time::GameTime() - start < seconds) {
            // Steps of 0.05 s set the precision: a change is noticed at the end of the step in
            // which it happens.
            engine.Step(0.05f);
            // The assignment inside the call updates the remembered image in the same move as it
            // records the change.
            if (int now = Shown(p); now != last) changes.emplace_back(Time::GameTime() - start, last = now);
        }
        return changes;
    }
    static void ExpectChanges(const std::vector<std::pair<float, int>>& got,
                              const std::vector<std::pair<float, int>>& want) {
        // A different number of changes ends the helper here, before the loop could index past the
        // shorter list.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            // One step of 0.05 s and a little for rounding.
            EXPECT_NEAR(got[i].first, want[i].first, 0.06f) << "change " << i;
            EXPECT_EQ(got[i].second, want[i].second) << "change " << i;
        }
    }
};

TEST_F(NativePanels, SlotsWithoutAnIconAreSkippedInAFifthOfASecond) {
    Catalogue(CustomPrmotionalListNo::ListNo1, Pictures({true, true, false, true, false}));
    // Two documents and five icon requests; the two icons that fail are counted too.
    Settle(2 + 5);
    CustomNativeAdAutoLoader* p = Small(CustomPrmotionalListNo::ListNo1);
    p->gameObject->SetActive(true);
    EXPECT_TRUE(p->IconObject->ActiveSelf());
    EXPECT_TRUE(p->crossButton->ActiveSelf());
    EXPECT_TRUE(p->label->ActiveSelf());
    EXPECT_EQ(Shown(*p), 0);
    // Slot 1 for 4 s, 2 for 4 s, 3 skipped, 4 for 4 s, 5 skipped: a cycle of 12.4 s.
    ExpectChanges(Changes(*p, 26), {{4, 1}, {8.2f, 3}, {12.4f, 0}, {16.4f, 1}, {20.6f, 3}, {24.8f, 0}});
    // The second cycle starts at 12.4 s: 16.4 brings slot 2, 20.4 the skip of slot 3, 20.6 slot 4,
    // 24.6 the skip of slot 5 and 24.8 slot 1, which is still on show at 26 s. No change to -1 is
    // expected, because the last picture stays up during a skip: that of slot 2 is seen from 4 to
    // 8.2 s.
    EXPECT_EQ(p->GenaricUrl(), "https://l1.example/1");
    p->ShowGame();
    EXPECT_EQ(opened, std::vector<std::string>{"https://l1.example/1"});
}

TEST_F(NativePanels, IconsArrivingWhileThePanelIsOpenAreShownWithoutReopening) {
    JsonParsing* d =
        Catalogue(CustomPrmotionalListNo::ListNo1, Pictures({false, false, false, false, false}));
    Settle(2 + 5);
    CustomNativeAdAutoLoader* p = Small(CustomPrmotionalListNo::ListNo1);
    p->gameObject->SetActive(true);
    // Nothing to show: five skips of 0.2 s make a cycle of one second.
    EXPECT_TRUE(p->IsInvoking("ChangeGame2"));
    // A cycle of five skips takes 1 s, so just after it slot 1 has run again and slot 2 is queued,
    // as at the start. The rotation must go on although there is nothing to show, or icons that
    // arrive later would never be found.
    Run(1.01f);
    EXPECT_TRUE(p->IsInvoking("ChangeGame2"));
    EXPECT_EQ(Shown(*p), -1);

    // New addresses go into the downloader the panel already uses; the panel itself is not touched
    // or reopened.
    d->GameImagesURLs = Icons(Pictures({true, true, true, true, true}), "late");
    d->DownloadImagesHandler();
    // Two documents, five failed icons and five new ones. The documents are not asked for again.
    Settle(2 + 5 + 5);
    Run(1.2f); // at most one cycle until slot 4 or 5 copies them
    // Any slot will do, as the moment of copying depends on the cycle; -1 for none and -2 for
    // several both fail.
    EXPECT_GE(Shown(*p), 0);
    EXPECT_FALSE(p->GenaricUrl().empty());
}

TEST_F(NativePanels, WithTheFlagClearTheSmallPanelNeverShows) {
    Catalogue(CustomPrmotionalListNo::ListNo1, Pictures({true, true, true, true, true}));
    Settle(2 + 5);
    // Cleared before the panel is activated, because activation is when the panel would show
    // itself.
    ads->showCustomNativeAdsFlag = false;
    CustomNativeAdAutoLoader* p = Small(CustomPrmotionalListNo::ListNo1);
    p->gameObject->SetActive(true);
    // Longer than the 4 s of a slot, so a rotation that had started would have moved on.
    Run(5);
    EXPECT_FALSE(p->IconObject->ActiveSelf());
    EXPECT_FALSE(p->crossButton->ActiveSelf());
    // None of the five steps may be queued, or the rotation could still come up later.
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_FALSE(p->IsInvoking("ChangeGame" + std::to_string(slot)));
}

TEST_F(NativePanels, DeactivatingStopsTheRotationAndReopeningStartsAtSlotOne) {
    Catalogue(CustomPrmotionalListNo::ListNo1, Pictures({true, true, true, true, true}));
    Settle(2 + 5);
    CustomNativeAdAutoLoader* p = Small(CustomPrmotionalListNo::ListNo1);
    p->gameObject->SetActive(true);
    // 6 s falls in the second slot, which runs from 4 to 8 s, so image 1 is on show and a restart
    // at slot 1 can be told from carrying on.
    Run(6);
    EXPECT_EQ(Shown(*p), 1);
    p->gameObject->SetActive(false);
    EXPECT_FALSE(p->IconObject->ActiveSelf());
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_FALSE(p->IsInvoking("ChangeGame" + std::to_string(slot)));
    // Ten seconds would cover two full slots if any step were still running.
    EXPECT_TRUE(Changes(*p, 10).empty());
    p->gameObject->SetActive(true);
    // Read without a frame in between: activation itself has to show slot 1, and the link has to
    // go back with it.
    EXPECT_EQ(Shown(*p), 0);
    EXPECT_EQ(p->GenaricUrl(), "https://l1.example/1");
}

TEST_F(NativePanels, ShowGameWithIdOpensSlotsOneToFourOnly) {
    Catalogue(CustomPrmotionalListNo::ListNo1, Pictures({true}));
    // Two documents and one icon. Slots 2 to 4 have links but no picture, and opening by id must
    // work for them all the same.
    Settle(2 + 1);
    CustomNativeAdAutoLoader* small = Small(CustomPrmotionalListNo::ListNo1);
    small->gameObject->SetActive(true);
    CustomNativeAdvanceAdAutoLoader* advanced = Advanced();
    advanced->gameObject->SetActive(true);
    // The id is the slot less one: 3 opens slot 4, while 4 would be slot 5 and is refused like the
    // negative and the far too large ids.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "https://l1.example/1"}, {3, "https://l1.example/4"}, {4, ""}, {-1, ""}, {5, ""}, {1000, ""}};
    for (NativePromoPanel* panel : std::vector<NativePromoPanel*>{small, advanced})
        for (const auto& [id, link] : cases) {
            SCOPED_TRACE(panel->Type().Name() + " id " + std::to_string(id));
            // Emptied for each case, so the comparison shows what this id alone opened.
            opened.clear();
            panel->ShowGameWithId(id);
            EXPECT_EQ(opened, link.empty() ? std::vector<std::string>{} : std::vector<std::string>{link});
        }
}

TEST_F(NativePanels, TheAdvancedPanelChecksEverySecondUntilTheFirstFourIconsAreThere) {
    // Only slot 3 is without its icon, so it alone keeps the check going.
    JsonParsing* d = Catalogue(CustomPrmotionalListNo::ListNo1, Pictures({true, true, false, true, true}));
    Settle(2 + 5);
    CustomNativeAdvanceAdAutoLoader* p = Advanced();
    p->gameObject->SetActive(true);
    // Looked at before any time has run: the icons that are there are copied on activation and
    // shown side by side, not in turn.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p->GameImageArray[static_cast<size_t>(i)]->gameObject->ActiveSelf(), i != 2)
            << "image " << i;
    EXPECT_EQ(p->GameNamesArray[0]->text, "L1 game 1");
    EXPECT_EQ(p->GameDescriptionArray[3]->text, "about 4");
    // Three and a half seconds let several checks pass; as long as icon 3 is missing, the next
    // must still be queued.
    Run(3.5f);
    EXPECT_TRUE(p->IsInvoking("CheckForAllImagesToDownload"));

    // Icon 3 arrives: shown within a second, then the check stops.
    server.SetBody("list1-2.png", PngBytes(4, 4));
    // The failed icon's address is set again, now that the server has a picture under that name;
    // index 2 is slot 3.
    d->GameImagesURLs[2] = server.Url("/png/list1-2.png");
    d->DownloadImagesHandler();
    // The handler fetches all five icons again and not just the missing one: 2 + 5 + 5 requests.
    Settle(2 + 5 + 5);
    // One interval of the check and a little more, as the icon may have arrived right after a
    // check.
    Run(1.05f);
    EXPECT_TRUE(p->GameImageArray[2]->gameObject->ActiveSelf());
    // One more interval passes before the check has to be gone.
    Run(1.05f);
    EXPECT_FALSE(p->IsInvoking("CheckForAllImagesToDownload"));
}

TEST_F(NativePanels, TheIconOfASmallPanelOfListTwoOpensListTwo) {
    // The lists have different names, links and icon counts, so content from the wrong one is
    // noticed.
    Catalogue(CustomPrmotionalListNo::ListNo1, Pictures({true}));
    Catalogue(CustomPrmotionalListNo::ListNo2, Pictures({true, true}));
    server.SetJson(
        "panel",
        R"({"FirstGameBundleID":"com.example.other","Gameurl1":"https://g1","Gameurl2":"https://g2"})");
    server.SetBody("house.png", PngBytes(8, 4));
    std::vector<GameObject*> backgrounds;
    for (int list = 0; list < 2; ++list) {
        GameObject* o = MakeElement(canvas, "House" + std::to_string(list), {300, 200});
        auto* house = o->AddComponent<ChartboostManager>();
        house->customPrmotionalListNo = static_cast<CustomPrmotionalListNo>(list);
        house->serverlink = server.Url("/json/panel");
        // Both games share one picture, so the choice between them has no effect on this test.
        house->ChartboostImageLink = house->ChartboostSecondImageLink = server.Url("/png/house.png");
        GameObject* bg = MakeElement(o, "Bg", {300, 200});
        house->ChartboostImage = bg->AddComponent<RawImage>();
        bg->SetActive(false);
        house->ChartboostBg = bg;
        backgrounds.push_back(bg);
        // Added in list order, since the array is indexed by list: entry 0 is list 1.
        container->chartboostManagersArray.push_back(house);
    }
    CustomNativeAdvanceAdAutoLoader* advanced = Advanced();
    CustomNativeAdAutoLoader* p = Small(CustomPrmotionalListNo::ListNo2);
    p->gameObject->SetActive(true);
    // That is 3 for list 1 with one icon, 4 for list 2 with two, and a document and a picture for
    // each of the two house panels. All of it must be there before the click, as a house panel
    // without its picture would not show.
    Settle(3 + 4 + 2 * 2); // both catalogues, both panel documents and pictures

    // The list of the small panel has to carry through the click: the advanced panel, its texts
    // and icons, and the house panel must all end up on list 2, which is index 1.
    p->CustomNativeIconClicked();
    EXPECT_TRUE(advanced->gameObject->ActiveSelf());
    EXPECT_EQ(advanced->ListNoToGo(), 1);
    EXPECT_EQ(advanced->GameNamesArray[1]->text, "L2 game 2");
    EXPECT_TRUE(advanced->GameImageArray[1]->gameObject->ActiveSelf());
    EXPECT_FALSE(backgrounds[0]->ActiveSelf());
    EXPECT_TRUE(backgrounds[1]->ActiveSelf());
    // Id 1 is slot 2, and the link has to come from list 2 as well.
    advanced->ShowGameWithId(1);
    EXPECT_EQ(opened, std::vector<std::string>{"https://l2.example/2"});

    // Asked again for list 1 while it shows: the panel takes list 1.
    container->ShowCustomNativePanel(CustomPrmotionalListNo::ListNo1);
    // The panel was already active, so it cannot count on waking up to change lists; texts and
    // house panel must follow the request itself.
    EXPECT_EQ(advanced->ListNoToGo(), 0);
    EXPECT_EQ(advanced->GameNamesArray[1]->text, "L1 game 2");
    EXPECT_TRUE(backgrounds[0]->ActiveSelf());
}

} // namespace
