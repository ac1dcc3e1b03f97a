/*
 * Plays the part of a banner ad SDK whose answers arrive later through a worker. Initialize and
 * StartLoad settle the outcome at once, under the mutex, and then post a job that reports it after
 * the configured latency. BeginFrame moves the worker's frame clock on and syncs the living views.
 * The mutex guards the settings, the random generator, consent, the request configuration and the
 * request log; the list of banners is used without it.
 */
#include "platform/sdk/BannerSdk.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/SdkWorker.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {
// The running engine's unscaled time, which the game-clock latencies count.
double GameClock() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->time.unscaledTime : 0;
}
} // namespace

BannerSdk::BannerSdk() : worker(std::make_unique<SdkWorker>("banner SDK")) {
    // Applies the default settings, so the generator is seeded and an advertising id exists even
    // if nobody calls Configure.
    Configure(settings);
}

BannerSdk::~BannerSdk() {
    // The worker goes first, because its jobs use this object and the views. Views still held
    // elsewhere are then destroyed explicitly, as they were created with a reference to this SDK.
    worker.reset();
    for (auto& w : banners)
        if (auto b = w.lock()) b->Destroy();
}

BannerSdk& BannerSdk::Get() {
    return Engine::Current().System<BannerSdk>();
}

void BannerSdk::Configure(const AdSdkSettings& values) {
    std::lock_guard lock(mutex);
    settings = values;
    // Seeding restarts the series of fill draws. The advertising id below comes from a generator
    // of its own, so making it uses up none of them.
    fills.seed(values.seed ^ 0xba22e2u);
    std::mt19937 g(values.seed ^ 0x5eed1du);
    char text[40];
    // The result has 36 characters in groups of 8, 4, 4, 4 and 12, the last group being printed in
    // two pieces, so 40 bytes hold it with its terminator.
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%08x%04x", unsigned(g()), unsigned(g() & 0xffff),
                  unsigned(g() & 0xffff), unsigned(g() & 0xffff), unsigned(g()), unsigned(g() & 0xffff));
    advertisingId = text;
}

void BannerSdk::SetUnitBehaviour(const std::string& adUnitId, const AdUnitBehaviour& behaviour) {
    std::lock_guard lock(mutex);
    // Applies to loads started from now on; one already under way had its outcome and latency
    // settled in StartLoad.
    settings.units[adUnitId] = behaviour;
}

void BannerSdk::SetNetworkReachable(bool reachable) {
    std::lock_guard lock(mutex);
    networkReachable = reachable;
}

void BannerSdk::SetHasUserConsent(bool value) {
    std::lock_guard lock(mutex);
    consent = value;
}

bool BannerSdk::HasUserConsent() const {
    std::lock_guard lock(mutex);
    return consent;
}

void BannerSdk::SetRequestConfiguration(const RequestConfiguration& value) {
    std::lock_guard lock(mutex);
    configuration = value;
}

RequestConfiguration BannerSdk::GetRequestConfiguration() const {
    std::lock_guard lock(mutex);
    return configuration;
}

void BannerSdk::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    // A repeated call is dropped together with its callback, which will not be called, even if the
    // first start has already completed.
    if (initializing) {
        Log::Plain("Banner SDK: initialisation has already started");
        return;
    }
    initializing = true;
    InitializationStatus status;
    float latency;
    {
        // The adapters and the latency are copied under the lock, so a later Configure does not
        // alter what this start reports.
        std::lock_guard lock(mutex);
        latency = settings.initLatencySeconds;
        for (const auto& [name, ready] : settings.adapters)
            status.adapters.push_back(
                {name, AdapterStatus{ready ? AdapterState::Ready : AdapterState::NotReady,
                                     ready ? "Ready" : "Timeout", 0}});
    }
    worker->Post(
        [this, status, done = std::move(onComplete)] {
            // Set before the callback runs, so code called from it already finds the SDK
            // initialized.
            initialized = true;
            if (done) done(status);
        },
        latency);
}

std::shared_ptr<BannerView> BannerSdk::CreateBanner(const std::string& adUnitId, AdSize size,
                                                    AdPosition position) {
    // The SDK keeps just a weak reference, so the caller must hold the returned pointer for as
    // long as the banner should exist.
    auto view = std::make_shared<BannerView>(*this, alive, adUnitId, size, position);
    std::erase_if(banners, [](const std::weak_ptr<BannerView>& w) {
        auto b = w.lock();
        return !b || b->IsDestroyed();
    });
    banners.push_back(view);
    return view;
}

// The returned pointers own their views, which therefore stay alive while the caller keeps the
// result.
std::vector<std::shared_ptr<BannerView>> BannerSdk::LiveBanners() const {
    std::vector<std::shared_ptr<BannerView>> out;
    for (const auto& w : banners)
        if (auto b = w.lock(); b && !b->IsDestroyed()) out.push_back(b);
    return out;
}

void BannerSdk::StartLoad(const std::weak_ptr<BannerView>& view, const std::string& adUnitId,
                          const AdRequest& request, int generation) {
    bool fill = false;
    LoadAdError error;
    float latency;
    {
        std::lock_guard lock(mutex);
        BannerAdRequestRecord record;
        record.adUnitId = adUnitId;
        auto npa = request.extras.find("npa");
        // Personalized needs both consent and the absence of an "npa" extra equal to "1"; an "npa"
        // of "0" changes nothing. The advertising id is recorded only in that case.
        record.personalized = consent && !(npa != request.extras.end() && npa->second == "1");
        if (record.personalized) record.advertisingId = advertisingId;
        record.childDirected = configuration.tagForChildDirectedTreatment;
        record.testDevice = !configuration.testDeviceIds.empty();
        requests.push_back(record);
        const AdUnitBehaviour& b = settings.Behaviour(adUnitId);
        latency = b.latencySeconds;
        // Drawn even when the network is unreachable, so going offline does not shift the series
        // of draws for later loads.
        float draw = std::uniform_real_distribution<float>(0.f, 1.f)(fills);
        if (!networkReachable)
            error = {BannerError::NetworkError, "Network error"};
        else if (draw < b.fillRate)
            fill = true;
        else
            error = {BannerError::NoFill, "No fill"};
    }
    worker->Post(
        [view, generation, fill, error] {
            // The view may be gone or destroyed by the time the latency has passed, in which case
            // the outcome is dropped without an event. Otherwise the local pointer keeps it alive
            // through the event.
            auto v = view.lock();
            if (!v || v->IsDestroyed()) return;
            // The view learns the result before listeners do, so a listener that asks it sees the
            // finished load.
            v->LoadFinished(generation, fill);
            if (fill)
                v->onAdLoaded.Raise();
            else
                v->onAdFailedToLoad.Raise(error);
        },
        latency);
}

void BannerSdk::BeginFrame() {
    // The clock moves on before the views are synced.
    worker->AdvanceFrameClock(GameClock());
    std::erase_if(banners, [](const std::weak_ptr<BannerView>& w) { return w.expired(); });
    for (auto& w : banners)
        if (auto b = w.lock()) b->Sync();
}

std::vector<BannerAdRequestRecord> BannerSdk::Requests() const {
    std::lock_guard lock(mutex);
    return requests;
}

// Blocks the calling thread, looking about once a millisecond. The count is tested before the
// time, so an idle worker gives true even with a limit of 0.
bool BannerSdk::WaitUntilIdle(double seconds) const {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (worker->Pending() > 0) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool BannerSdk::OnSdkThread() const {
    return worker->OnWorkerThread();
}

void BannerSdk::UseGameClock() {
    // Passes the present time as the starting point; BeginFrame supplies the later readings.
    worker->UseFrameClock(GameClock());
}
