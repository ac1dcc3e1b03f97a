// The catalogue downloader against a content host on loopback: how each document fills the
// slots, what a failing, hostile or missing icon leaves, an offline start, the simple panel's
// rotation and the links it opens.

#include "promo/PromoDocuments.h"
#include "promo/PromoFixture.h"

#include <gtest/gtest.h>

namespace {

// The tests put documents on the server, make a downloader and then call Settle with the running
// total of requests, not the new ones: two for the links and names documents and one for each
// icon. The count must match what the test caused, failed requests included.
struct Catalogue : PromoFixture {
    // The five links of a downloader, slot 1 first.
    static std::vector<std::string> Links(const JsonParsing& d) {
        std::vector<std::string> links;
        for (int slot = 1; slot <= JsonParsing::Slots; ++slot)
            links.push_back(d.Link(slot));
        return links;
    }
    // The link that a ListNo1 downloader holds until a links document is accepted. Slot 5 keeps it
    // even then, as the document's keys reach slots 1 to 4 only.
    static std::string Offline(int slot) { return "https://offline.example/1/" + std::to_string(slot); }
};

TEST_F(Catalogue, TheLinksDocumentFillsSlotsOneToFourByName) {
    struct Case {
        std::string what;
        std::string document;
        std::vector<std::string> links;
    };
    // A document is taken whole or not at all. Once accepted, it empties each of slots 1 to 4
    // whose key is absent; once refused, it leaves every link as it was. In the third case
    // Gameurl1 is a proper string, yet the number 7 in Gameurl2 discards both.
    const std::vector<Case> cases = {
        {"only the first two keys: slots 3 and 4 empty, slot 5 the scene's",
         R"({"Gameurl1":"https://a.example/1","Gameurl2":"market://details?id=b"})",
         {"https://a.example/1", "market://details?id=b", "", "", Offline(5)}},
        {"keys in another order and one unknown",
         R"({"Extra":1,"Gameurl4":"https://d","Gameurl2":"https://b","Gameurl3":"https://c","Gameurl1":"https://a"})",
         {"https://a", "https://b", "https://c", "https://d", Offline(5)}},
        {"a key of the wrong type refuses the document",
         R"({"Gameurl1":"https://a","Gameurl2":7})",
         {Offline(1), Offline(2), Offline(3), Offline(4), Offline(5)}},
        {"not an object", R"(["https://a"])", {Offline(1), Offline(2), Offline(3), Offline(4), Offline(5)}},
        {"not JSON", "<html>", {Offline(1), Offline(2), Offline(3), Offline(4), Offline(5)}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        server.SetJson("links1", c.document);
        server.SetJson("names1", "{}");
        // The server counts on through all the cases, so each one waits for two requests more than
        // it found.
        const int before = server.Requests();
        // A new downloader for each case starts from the offline links again, so nothing carries
        // over from the case before.
        JsonParsing* d = Downloader(CustomPrmotionalListNo::ListNo1, {});
        Settle(before + 2);
        EXPECT_EQ(Links(*d), c.links);
    }
}

TEST_F(Catalogue, NamesReachTheirSlotsInAnyOrder) {
    server.SetJson("links1", "{}");
    server.SetJson("names1", R"({"GameDesc4":"d4","GameName2":"n2","GameName4":"n4","GameDesc1":"d1",
                                 "GameName3":"n3","GameDesc2":"d2","GameName1":"n1","GameDesc3":"d3"})");
    JsonParsing* d = Downloader(CustomPrmotionalListNo::ListNo1, {});
    // Old names are filled in before the wait, so the check shows that the document replaces them
    // and does not append.
    d->gameNames = {"old1", "old2", "old3", "old4"};
    Settle(2);
    EXPECT_EQ(d->gameNames, (std::vector<std::string>{"n1", "n2", "n3", "n4"}));
    EXPECT_EQ(d->gameDescriptions, (std::vector<std::string>{"d1", "d2", "d3", "d4"}));

    // A later document without slot 3 empties its name and description.
    server.SetJson("names1", R"({"GameName1":"m1","GameDesc1":"e1","GameName2":"m2","GameDesc2":"e2",
                                 "GameName4":"m4","GameDesc4":"e4"})");
    JsonParsing* again = Downloader(CustomPrmotionalListNo::ListNo1, {});
    // Four requests in all: two by the first downloader and two by this one.
    Settle(4);
    EXPECT_EQ(again->gameNames, (std::vector<std::string>{"m1", "m2", "", "m4"}));
    EXPECT_EQ(again->gameDescriptions, (std::vector<std::string>{"e1", "e2", "", "e4"}));
}

TEST_F(Catalogue, EachIconThatFailsKeepsItsSpriteAndTheNextIsFetched) {
    server.SetJson("links1", "{}");
    server.SetJson("names1", "{}");
    // The picture at the front is valid and only 8 x 8, so nothing but the byte limit can refuse
    // this file, which ends one byte past it.
    std::string big = PngBytes(8, 8);
    big.resize(PromoDocuments::PictureLimits().maxBodyBytes + 1, '\0'); // trailing bytes past the cap
    // The bodies stand in the same order as the table below. The empty one is answered with an
    // error status.
    const std::vector<std::string> urls =
        Icons({PngBytes(4, 4), "", PngBytes(6, 2), WithClaimedSize(PngBytes(2, 2), 20000, 20000), big,
               PngBytes(1500, 4)});
    struct Icon {
        std::string what;
        bool arrives;
        std::string says; // in the log line of a refused one
    };
    const std::vector<Icon> icons = {
        {"a picture", true, ""},
        {"an error status", false, "404"},
        {"a picture after the failure", true, ""},
        {"a decompression bomb: 20000 x 20000 claimed by a tiny file", false, "20000x20000"},
        {"a file past the size cap", false, "larger than"},
        {"a picture wider than an icon may be", false, "1500x4"},
    };
    JsonParsing* d = Downloader(CustomPrmotionalListNo::ListNo1, urls);
    // Six addresses are more than the five slots, so images are made anew, one for each address,
    // before the icons are waited for.
    d->GameImageArray = Images(d->IconObject.Get(), static_cast<int>(urls.size()), "Slot");
    // All images share one sprite, so comparing pointers tells whether a download replaced it.
    auto old = Sprite::FromTexture(std::make_shared<Texture>(2, 2), "scene's");
    for (const Ref<Image>& image : d->GameImageArray)
        image->sprite = old;
    // Two documents and six icons, eight requests; the four that end in a refusal count as well.
    Settle(2 + static_cast<int>(urls.size()));
    for (size_t i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(icons[i].what);
        const Image& image = *d->GameImageArray[i];
        ASSERT_TRUE(image.sprite);
        if (icons[i].arrives) {
            EXPECT_NE(image.sprite, old);
            EXPECT_EQ(image.sprite->X(), 0);
            // The 6 x 2 picture is the telling one: the sprite has to span all 6 columns and not a
            // square cut out of it.
            EXPECT_EQ(image.sprite->Width(), image.sprite->GetTexture()->Width()) << "the whole picture";
        } else {
            EXPECT_EQ(image.sprite, old);
            // The log numbers icons from 1 while the array counts from 0: the failure at index 1
            // is reported as icon 2.
            EXPECT_EQ(Count(Log::Channel::Plain, "promotion icon " + std::to_string(i + 1) + ": "), 1u);
            EXPECT_EQ(Count(Log::Channel::Plain, icons[i].says), 1u);
        }
    }
}

TEST_F(Catalogue, OfflineStartKeepsTheSceneAndFetchesIconsOnlyWhenAsked) {
    // The server holds new values for both documents, so a fetch made in spite of the offline
    // state would show in the link and the name.
    server.SetJson("links1", R"({"Gameurl1":"https://new"})");
    server.SetJson("names1", R"({"GameName1":"new"})");
    Network::SetOffline(true);
    JsonParsing* d = Downloader(CustomPrmotionalListNo::ListNo1, Icons({PngBytes(4, 4)}));
    // No request is expected, so there is no count to settle on; a few frames give a wrong one the
    // chance to go out.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_EQ(d->Link(1), Offline(1));
    EXPECT_EQ(d->gameNames[0], "");
    EXPECT_EQ(Count(Log::Channel::Plain, "internet is not available for images downloading"), 1u);
    d->showIcons();
    EXPECT_FALSE(d->IconObject->ActiveSelf()) << "no panel without a network";

    Network::SetOffline(false);
    d->DownloadImagesHandler();
    // One request in the whole test: the icon. The offline start made none, and asking for images
    // does not bring the documents along.
    Settle(1);
    // HasIcon counts from 0, while Link counts from 1.
    EXPECT_TRUE(d->HasIcon(0));
    EXPECT_EQ(d->Link(1), Offline(1)) << "the documents are not fetched again";
}

TEST_F(Catalogue, TheSimplePanelShowsEachSlotForFourSeconds) {
    server.SetJson("links1", R"({"Gameurl1":"https://one","Gameurl2":"https://two"})");
    server.SetJson("names1", "{}");
    JsonParsing* d = Downloader(CustomPrmotionalListNo::ListNo1, Icons({PngBytes(2, 2)}));
    // Two documents and the single icon; slots 2 to 5 stay without one.
    Settle(3);
    d->showIcons();
    EXPECT_TRUE(d->IconObject->ActiveSelf());
    // Slot on show at these game seconds after showIcons: a slot without an icon shows too.
    const std::vector<std::pair<float, int>> expected = {{0.1f, 1},  {3.9f, 1},  {4.1f, 2},  {15.9f, 4},
                                                         {16.1f, 5}, {19.9f, 5}, {20.1f, 1}, {24.1f, 2}};
    // The slot is the whole part of t / 4, modulo 5, plus 1: 15.9 s gives 3 and so slot 4, 20.1 s
    // gives 5, which wraps to slot 1. The times lie 0.1 s to either side of a change, so the
    // length of a frame does not decide the result.
    const float start = Time::GameTime();
    for (const auto& [at, slot] : expected) {
        // Runs only what is left up to the wanted time, measured from the start, so that frames
        // running over do not add up along the table.
        Run(at - (Time::GameTime() - start));
        SCOPED_TRACE("at " + std::to_string(at) + " s");
        EXPECT_EQ(d->GenaricUrl(), d->Link(slot));
        for (int i = 0; i < JsonParsing::Slots; ++i)
            EXPECT_EQ(d->GameImageArray[static_cast<size_t>(i)]->gameObject->ActiveSelf(), i == slot - 1);
        // Only the entry at 0.1 s is below 1, so ShowGame is tried once, with slot 1 on show.
        if (at < 1) {
            d->ShowGame();
            EXPECT_EQ(opened, std::vector<std::string>{"https://one"});
        }
    }
    d->HideIcons();
    EXPECT_FALSE(d->IconObject->ActiveSelf());
}

TEST_F(Catalogue, ADocumentLinkWithAnotherSchemeIsLoggedAndNotOpened) {
    server.SetJson("links1", R"json({"Gameurl1":"javascript:alert(1)","Gameurl2":"file:///etc/passwd",
                                     "Gameurl3":"market://details?id=com.example.ok"})json");
    server.SetJson("names1", "{}");
    JsonParsing* d = Downloader(CustomPrmotionalListNo::ListNo1, {});
    Settle(2);
    d->showIcons();
    // Each pass tries to open the slot on show and then runs one slot's time to bring on the next.
    // The first two leave an error line with the link and no launch; the third, a store link, gets
    // through.
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_EQ(d->GenaricUrl(), d->Link(slot));
        d->ShowGame();
        Run(JsonParsing::SlotSeconds);
    }
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.example.ok"});
    EXPECT_EQ(Count(Log::Channel::Error, "javascript:alert(1)"), 1u);
    EXPECT_EQ(Count(Log::Channel::Error, "file:///etc/passwd"), 1u);
}

} // namespace
