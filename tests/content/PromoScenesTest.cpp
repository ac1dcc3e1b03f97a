// The cross-promotion in the real scenes against a content host on loopback: the garage's small
// panel and the advanced and house panels it opens, the ride's results with the in-ride panel,
// and one promotion canvas for the whole run, downloading once.

#include "ads/ShowAdsController.h"
#include "app/Presentation.h"
#include "content/Content.h"
#include "core/ContentSettings.h"
#include "core/PrefKeys.h"
#include "platform/app/Application.h"
#include "platform/app/OpenUrl.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/engine/Engine.h"
#include "platform/net/Network.h"
#include "platform/net/TestPictures.h"
#include "platform/net/TestServer.h"
#include "platform/net/WebRequestSystem.h"
#include "platform/store/PreferenceStore.h"
#include "promo/CustomCrossPromotionalReferenceContainer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace {

struct PromoScenes : ::testing::Test {
    TestServer server; // before the engine: the engine's end closes its connections first
    // Declared before the engine, so the store is destroyed after it. The destructor body
    // withdraws it as the current store while it still exists.
    std::unique_ptr<PreferenceStore> prefs = PreferenceStore::OpenInMemory();
    Engine engine;
    std::ostringstream out;
    std::vector<std::string> opened;

    PromoScenes() {
        PreferenceStore::SetCurrent(prefs.get());
        prefs->SetInt(PrefKeys::PrivacyPolicy, 1);
        Network::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        // Records each address instead of opening a browser, and answers true as if the launch had
        // worked. The lambda holds `this`, so the destructor has to remove it.
        Application::SetUrlLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        Content::Register(engine);
        // Both lists and both house panels served by the test host.
        ContentSettings& content = ContentSettings::Instance();
        content.contentAddress = server.Url("/");
        for (int n = 1; n <= 2; ++n) {
            const std::string s = std::to_string(n);
            // The raw string is closed and reopened around `s` to splice the list's number into
            // the JSON.
            server.SetJson("links" + s, R"({"Gameurl1":"https://list)" + s + R"(.example/1"})");
            server.SetJson("names" + s, R"({"GameName1":"First of list )" + s + R"("})");
            server.SetJson("panel" + s, R"({"FirstGameBundleID":"com.example.a","Gameurl1":"https://house)" +
                                            s + R"(.example"})");
            ContentSettings::PromoList& list = content.promoLists[static_cast<size_t>(n - 1)];
            list.linksDocument = "json/links" + s;
            list.namesDocument = "json/names" + s;
            list.panelDocument = "json/panel" + s;
            // Both lists name the same icon and picture paths, yet the expected total counts them
            // once for each list.
            list.firstPicture = list.secondPicture = "png/picture.png";
            // Only the first of the five icon slots has a picture, which keeps the count at one
            // icon request per list.
            list.icons = {"png/icon.png", "", "", "", ""};
        }
        server.SetBody("icon.png", PngBytes(16, 16));
        server.SetBody("picture.png", PngBytes(32, 16));
    }
    ~PromoScenes() override {
        Application::SetUrlLauncher(nullptr);
        Network::SetReachability(std::nullopt);
        PreferenceStore::SetCurrent(nullptr);
    }

    // Runs a script to its end, one engine frame per advance. The result is empty when the script
    // finished; a script that can't be loaded gives the runner's error at once.
    std::string Run(const std::string& text) {
        ScriptRunner runner{engine, *prefs, out};
        RegisterPresentationSteps(runner);
        if (!runner.LoadText(text, "promo")) return runner.Error();
        // The cap of 20000 frames, about 333 s of game time, keeps a wait that is never met from
        // hanging the test.
        for (int i = 0; i < 20000; ++i) {
            if (runner.Advance() != ScriptRunner::Status::Running) break;
            engine.Step(1.f / 60);
        }
        return runner.GetStatus() == ScriptRunner::Status::Done ? std::string() : runner.Error();
    }
    // Frames until every document and picture of both lists has come back.
    void Downloads() {
        using namespace std::chrono;
        // The limit is in real time because the server answers in real time, however fast the
        // frames are stepped. Running out of time raises nothing here; the caller's request count
        // shows it.
        for (auto end = steady_clock::now() + 30s; steady_clock::now() < end;) {
            engine.Step(1.f / 60);
            const WebRequestSystem* web = engine.FindSystem<WebRequestSystem>();
            // Both conditions are needed. The count alone would stop with the tenth answer still
            // on its way, and an idle web system alone would stop before the first request goes
            // out. On a second call the count is already met, so only requests in flight are
            // waited for.
            if (server.Requests() >= 2 * 5 && web && web->InFlight() == 0) break;
            std::this_thread::sleep_for(1ms);
        }
        // One more frame lets the components take up what came back last.
        engine.Step(1.f / 60);
    }
};

// Plays one run from garage to city and back, with list 1 expected in the garage and list 2 in the
// pause menu and the results.
TEST_F(PromoScenes, APlayerMeetsThePanelsInTheGarageAndAfterARide) {
    engine.LoadSceneNow("Garage");
    // The ad façade as the start scene leaves it, with the house panels allowed.
    GameObject* ads = GameObject::Create("Ads");
    auto* facade = ads->AddComponent<ShowAdsController>();
    // The script loads the city and then the garage again; the façade has to outlive both loads.
    engine.DontDestroyOnLoad(ads);
    facade->showCustomNativeAdsFlag = true;
    Downloads();
    EXPECT_EQ(server.Requests(), 2 * 5) << "two documents, an icon, a panel document and a picture per list";
    // Kept to compare with the instance after the scene loads: the same pointer means the canvas
    // was not built again.
    CustomCrossPromotionalReferenceContainer* container =
        CustomCrossPromotionalReferenceContainer::Instance();
    ASSERT_TRUE(container);

    // An empty string means that every step passed; otherwise the runner's error appears in the
    // failure message.
    EXPECT_EQ(Run(R"(
# the menu shows again (the flag came after the garage): the small panel shows list 1's game
click GarageCanvas/MainMenu/Card/PlayButton
click GarageCanvas/VehicleMenu/BackButton
expect-active GarageCanvas/MainMenu/CustomNativePanel/Icons/Icon1 true
expect-value * CustomNativeAdAutoLoader GenaricURL == "https://list1.example/1"
click GarageCanvas/MainMenu/CustomNativePanel/Icons/InstallButton
click GarageCanvas/MainMenu/CustomNativePanel/Icons/Icon1
expect-active CrossPromotion/CustomNativeAdvancePanel true
expect-value CrossPromotion/CustomNativeAdvancePanel/Panel/Card/Games/Name1 Text text == "First of list 1"
expect-active CrossPromotion/CustomNativeAdvancePanel/HousePanel1 true
click CrossPromotion/CustomNativeAdvancePanel/HousePanel1/Picture
click CrossPromotion/CustomNativeAdvancePanel/Panel/Card/CloseButton
expect-active CrossPromotion/CustomNativeAdvancePanel false

# the pause menu and the ride's results show list 2's small panel
load-scene city
wait 5
call * KQ_GamePlayHandler Paused
frames 2
expect-active PauseCanvas/PauseMenu/PauseButtons/CustomNativePanel/Icons/Icon1 true
call * KQ_OptionsHandler ResumeGame
frames 2
call * KQ_PlayerHandler OnGameOver 0
wait 3
expect-active GameoverCanvas/Results/CustomNativePanel/Icons/Icon1 true
expect-value GameoverCanvas/Results/CustomNativePanel CustomNativeAdAutoLoader GenaricURL == "https://list2.example/1"
load-scene Garage
)"),
              "");
    // The order is that of the clicks: the small panel's install button, then the house panel's
    // picture. The click on Icon1 between them opens the advanced panel and no address.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://list1.example/1", "https://house1.example"}));
    EXPECT_EQ(CustomCrossPromotionalReferenceContainer::Instance(), container)
        << "one promotion canvas per run";
    Downloads();
    // The city and a second garage have been loaded since the first count, so a panel fetching its
    // list again would push the total above 10.
    EXPECT_EQ(server.Requests(), 2 * 5) << "nothing is downloaded twice";
}

} // namespace
