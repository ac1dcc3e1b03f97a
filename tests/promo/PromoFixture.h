#pragma once
// The cross-promotion pieces in a test engine against a content host on loopback: the ad
// façade (for its house-panel flag), the container, a catalogue downloader per list with its
// simple panel and images, and a launcher that records every link the game opens. The network
// reads as reachable unless a test says otherwise.

#include "ads/ShowAdsController.h"
#include "platform/app/Application.h"
#include "platform/app/OpenUrl.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/net/Network.h"
#include "platform/net/TestPictures.h"
#include "platform/net/TestServer.h"
#include "platform/net/WebRequestSystem.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFixture.h"
#include "promo/CustomCrossPromotionalReferenceContainer.h"
#include "promo/JsonParsing.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Made before the engine and ended after it, so that the engine's end closes the web worker's
// kept-alive connections before the server stops.
struct PromoServer {
    TestServer server;
};

struct PromoFixture : PromoServer, UiFixture {
    static constexpr const char* App = "com.pedalrush.game";

    std::unique_ptr<PreferenceStore> store = PreferenceStore::OpenInMemory();
    std::vector<std::string> opened; // links handed to the platform, in order
    ShowAdsController* ads = nullptr;
    CustomCrossPromotionalReferenceContainer* container = nullptr;
    GameObject* canvas = nullptr;

    PromoFixture() {
        PreferenceStore::SetCurrent(store.get());
        Application::SetIdentity(App, "1.0.0");
        Network::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        Application::SetUrlLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        Log::ClearHistory();
        canvas = MakeCanvas();
        ads = GameObject::Create("Ads")->AddComponent<ShowAdsController>();
        container =
            GameObject::Create("CrossPromotion")->AddComponent<CustomCrossPromotionalReferenceContainer>();
    }
    ~PromoFixture() override {
        Application::SetUrlLauncher(nullptr);
        Network::SetReachability(std::nullopt);
        Network::SetOffline(false);
        PreferenceStore::SetCurrent(nullptr);
    }

    static size_t Count(Log::Channel channel, const std::string& text) {
        std::vector<std::string> lines = Log::History(channel);
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    // `n` images under `parent`, each its own object.
    std::vector<Ref<Image>> Images(GameObject* parent, int n, const std::string& prefix) {
        std::vector<Ref<Image>> images;
        for (int i = 0; i < n; ++i)
            images.push_back(
                MakeElement(parent, prefix + std::to_string(i), {64, 64})->AddComponent<Image>());
        return images;
    }
    // Serves each picture under /png/NAME and returns the addresses in order; an empty body
    // becomes a 404.
    std::vector<std::string> Icons(const std::vector<std::string>& bodies,
                                   const std::string& prefix = "icon") {
        std::vector<std::string> urls;
        for (size_t i = 0; i < bodies.size(); ++i) {
            const std::string name = prefix + std::to_string(i) + ".png";
            if (bodies[i].empty()) {
                urls.push_back(server.Url("/status/404"));
                continue;
            }
            server.SetBody(name, bodies[i]);
            urls.push_back(server.Url("/png/" + name));
        }
        return urls;
    }
    // The downloader of `list` with the scene's offline links "offline-N", pointed at the two
    // documents (served as "links" + list and "names" + list) and the icons; it starts on the
    // next frame.
    JsonParsing* Downloader(CustomPrmotionalListNo list, const std::vector<std::string>& icons) {
        const std::string n = std::to_string(static_cast<int>(list) + 1);
        GameObject* o = GameObject::Create("JsonParsing" + n, &canvas->transform);
        auto* d = o->AddComponent<JsonParsing>();
        d->customPrmotionalListNo = list;
        d->ServerUrlForLinks = server.Url("/json/links" + n);
        d->ServerUrlForNameAndDescription = server.Url("/json/names" + n);
        for (int slot = 1; slot <= JsonParsing::Slots; ++slot)
            d->Link(slot) = "https://offline.example/" + n + "/" + std::to_string(slot);
        GameObject* panel = MakeElement(o, "Icons", {64, 64});
        panel->SetActive(false);
        d->IconObject = panel;
        d->GameImagesURLs = icons;
        d->GameImageArray = Images(panel, JsonParsing::Slots, "Icon");
        d->documentLimits.totalTimeoutMs = d->iconLimits.totalTimeoutMs = 3000;
        auto& slots = container->jsonParsersArray;
        if (slots.size() <= static_cast<size_t>(list)) slots.resize(static_cast<size_t>(list) + 1);
        slots[static_cast<size_t>(list)] = d;
        return d;
    }

    // Frames of 1/60 s until `done`; false after 30 s of real time.
    template <typename F> bool StepUntil(F done) {
        using namespace std::chrono;
        for (auto end = steady_clock::now() + 30s; steady_clock::now() < end;) {
            engine.Step(1.f / 60);
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    // `seconds` of game time in frames of 0.05 s (the last one shorter).
    void Run(float seconds) {
        for (float left = seconds; left > 1e-4f; left -= 0.05f)
            engine.Step(std::min(left, 0.05f));
    }
    // Until the server has had `requests` requests in all, every answer is back, and two
    // frames more (the routines waiting for the last answer run on).
    void Settle(int requests) {
        ASSERT_TRUE(StepUntil([&] {
            const WebRequestSystem* web = engine.FindSystem<WebRequestSystem>();
            return server.Requests() >= requests && web && web->InFlight() == 0;
        }));
        engine.Step(1.f / 60);
        engine.Step(1.f / 60);
    }
};
