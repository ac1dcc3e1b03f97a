/*
 * Simulates an ad mediation SDK: it loads ads with a set latency and fill rate, shows them and
 * raises the matching events. Each unit, keyed by kind and id, goes from Loading to Ready or
 * Failed, then to Showing and back to Idle, under one mutex. Load settles the outcome at once and
 * leaves its delivery to the worker; Show opens a view, which reports back through the View
 * methods. Ad events are raised on the worker thread with the mutex released, while
 * onFullScreenAdOpened and onFullScreenAdClosed run directly on the calling thread.
 */
#include "platform/sdk/MediationSdk.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/sdk/FullScreenAdView.h"
#include "platform/sdk/MediationDebuggerView.h"
#include "platform/sdk/SdkWorker.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace {
// The running engine's unscaled time, which the game-clock latencies count.
double GameClock() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->time.unscaledTime : 0;
}

const char* KindName(AdKind kind) {
    return kind == AdKind::Interstitial ? "interstitial" : "rewarded";
}

// A tracking identifier shaped like a device advertising id, the same for the same seed.
std::string AdvertisingIdFor(uint32_t seed) {
    // A generator of its own, so making the id takes no draws from the fill sequence.
    std::mt19937 g(seed ^ 0x5eed1du);
    // The text is 32 hex digits and 4 hyphens, 36 characters, which with the terminator fits in
    // 40.
    char text[40];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%08x%04x", unsigned(g()), unsigned(g() & 0xffff),
                  unsigned(g() & 0xffff), unsigned(g() & 0xffff), unsigned(g()), unsigned(g() & 0xffff));
    return text;
}
} // namespace

// Applying the default settings here gives the fill sequence its seed and the advertising id its
// value even if the game never calls Configure.
MediationSdk::MediationSdk() : worker(std::make_unique<SdkWorker>("mediation SDK")) {
    Configure(settings);
}

MediationSdk::~MediationSdk() {
    worker.reset(); // no event after this
}

MediationSdk& MediationSdk::Get() {
    return Engine::Current().System<MediationSdk>();
}

void MediationSdk::Configure(const AdSdkSettings& values) {
    std::lock_guard lock(mutex);
    settings = values;
    // Restarts the fill sequence, so the same seed and the same order of loads give the same
    // draws. Loads already under way keep the outcome and latency they were given.
    fills.seed(values.seed);
    advertisingId = AdvertisingIdFor(values.seed);
    for (auto& [key, unit] : units)
        unit.status.behaviour = settings.Behaviour(key.second);
}

void MediationSdk::SetUnitBehaviour(const std::string& adUnitId, const AdUnitBehaviour& behaviour) {
    std::lock_guard lock(mutex);
    // Kept in the settings as well as in the units that exist. The match is by id alone, so an
    // interstitial and a rewarded unit sharing an id both change.
    settings.units[adUnitId] = behaviour;
    for (auto& [key, unit] : units)
        if (key.second == adUnitId) unit.status.behaviour = behaviour;
}

void MediationSdk::SetNetworkReachable(bool reachable) {
    std::lock_guard lock(mutex);
    // Counts for loads started from now on; an ad that is already ready can still be shown.
    networkReachable = reachable;
}

// ---- initialisation -----------------------------------------------------------------------------

void MediationSdk::SetSdkKey(const std::string& key) {
    sdkKey = key;
}

void MediationSdk::InitializeSdk() {
    if (sdkKey.empty()) {
        Log::Error("Mediation SDK: no SDK key was set; the SDK does not initialise");
        return;
    }
    // One initialisation is enough: calls during or after it are ignored, so the event is not
    // raised again.
    if (initialized || initializing) return;
    initializing = true;
    float latency;
    MediationSdkConfiguration config;
    {
        std::lock_guard lock(mutex);
        latency = settings.initLatencySeconds;
        // The answer as it stands at this call; a change during the latency does not reach the
        // event. Only 1 means yes, so any other value counts as no consent.
        config.consentGiven = consent == 1;
    }
    worker->Post(
        [this, config] {
            // Set before the event, so a handler that loads an ad straight away finds the SDK
            // initialised.
            initialized = true;
            onSdkInitialized.Raise(config);
        },
        latency);
}

// ---- consent ------------------------------------------------------------------------------------

void MediationSdk::SetHasUserConsent(bool value) {
    std::lock_guard lock(mutex);
    // Applies to later loads; requests already recorded keep the answers they were made with.
    consent = value ? 1 : 0;
}
void MediationSdk::SetDoNotSell(bool value) {
    std::lock_guard lock(mutex);
    doNotSell = value;
}
void MediationSdk::SetIsAgeRestrictedUser(bool value) {
    std::lock_guard lock(mutex);
    ageRestricted = value;
}
bool MediationSdk::HasUserConsent() const {
    std::lock_guard lock(mutex);
    return consent == 1;
}
bool MediationSdk::IsDoNotSell() const {
    std::lock_guard lock(mutex);
    return doNotSell;
}
bool MediationSdk::IsAgeRestrictedUser() const {
    std::lock_guard lock(mutex);
    return ageRestricted;
}

// ---- loading ------------------------------------------------------------------------------------

MediationSdk::Unit& MediationSdk::UnitOf(AdKind kind, const std::string& adUnitId) {
    // The caller must hold the mutex. The first use of a kind and id creates the unit, with its
    // behaviour taken from the settings; later uses return the same one.
    auto [it, added] = units.try_emplace({kind, adUnitId});
    if (added) {
        it->second.status.adUnitId = adUnitId;
        it->second.status.kind = kind;
        it->second.status.behaviour = settings.Behaviour(adUnitId);
    }
    return it->second;
}

MediationAdInfo MediationSdk::InfoFor(AdKind kind, const std::string& adUnitId, bool personalized) const {
    // Reads no guarded state, so it can be called with or without the mutex held.
    MediationAdInfo info;
    info.adUnitId = adUnitId;
    info.networkName = "Stand-in Network";
    info.creativeId = std::string(KindName(kind)) + "-creative";
    info.revenue = kind == AdKind::Interstitial ? 0.004 : 0.012;
    info.personalized = personalized;
    return info;
}

void MediationSdk::Load(AdKind kind, const std::string& adUnitId) {
    AdEvents& events = EventsOf(kind);
    MediationAdError error;
    bool fill = false;
    float latency = 0;
    int generation = 0;
    MediationAdInfo info;
    {
        std::lock_guard lock(mutex);
        Unit& unit = UnitOf(kind, adUnitId);
        // A load refused here or just below records no request, takes no draw and raises no event.
        // A Ready unit may be loaded again, but it stops being ready until the new load is
        // delivered.
        if (unit.status.state == UnitState::Loading) {
            Log::Plain("Mediation SDK: a ", KindName(kind), " load of '", adUnitId, "' is already under way");
            return;
        }
        if (unit.status.state == UnitState::Showing) {
            Log::Plain("Mediation SDK: the ", KindName(kind), " of '", adUnitId,
                       "' is showing; load it after it hides");
            return;
        }
        MediationAdRequest request;
        request.adUnitId = adUnitId;
        request.kind = kind;
        request.ageRestricted = ageRestricted;
        request.doNotSell = doNotSell;
        // All three answers must allow it: with consent given but do-not-sell set, this is false
        // and the request carries no advertising id.
        request.personalized = consent == 1 && !doNotSell && !ageRestricted;
        if (request.personalized) request.advertisingId = advertisingId;
        requests.push_back(request);
        info = InfoFor(kind, adUnitId, request.personalized);

        ++unit.status.loads;
        // The delivery task carries this number and drops its result if the unit has moved on to
        // another load.
        generation = ++unit.generation;
        latency = unit.status.behaviour.latencySeconds;
        // One draw per load, also when the load cannot fill, so the fills that follow do not
        // depend on when the SDK became ready or the network came back.
        float draw = std::uniform_real_distribution<float>(0.f, 1.f)(fills);
        // The first reason that applies is the one reported: not initialised, then no network,
        // then the draw. With a fill rate of 0.25 a draw of 0.24 fills and one of 0.25 does not; a
        // rate of 0 never fills.
        if (!initialized) {
            error = {MediationError::NotInitialized, "the SDK is not initialised"};
        } else if (!networkReachable) {
            error = {MediationError::NoNetwork, "no network"};
        } else if (draw < unit.status.behaviour.fillRate) {
            fill = true;
        } else {
            error = {MediationError::NoFill, "no fill"};
        }
        // Set even when the load is bound to fail, so a failure also arrives as an event after the
        // latency.
        unit.status.state = UnitState::Loading;
    }
    worker->Post(
        [this, &events, kind, adUnitId, fill, error, info, generation] {
            {
                std::lock_guard lock(mutex);
                Unit& unit = UnitOf(kind, adUnitId);
                if (unit.generation != generation || unit.status.state != UnitState::Loading) return;
                // Updated before the event and with the lock released in between, so a handler can
                // call Load or IsReady without deadlock and sees the new state.
                unit.status.state = fill ? UnitState::Ready : UnitState::Failed;
                ++(fill ? unit.status.fills : unit.status.failures);
            }
            if (fill)
                events.onAdLoaded.Raise(adUnitId, info);
            else
                events.onAdLoadFailed.Raise(adUnitId, error);
        },
        latency);
}

bool MediationSdk::IsReady(AdKind kind, const std::string& adUnitId) const {
    std::lock_guard lock(mutex);
    // Looks the unit up without UnitOf, so merely asking does not create one.
    auto it = units.find({kind, adUnitId});
    return it != units.end() && it->second.status.state == UnitState::Ready;
}

// ---- showing ------------------------------------------------------------------------------------

void MediationSdk::DisplayFailed(AdKind kind, const std::string& adUnitId, int code,
                                 const std::string& message) {
    // Leaves the unit's state alone: an ad that was ready stays ready when it is refused because
    // another one is showing.
    MediationAdInfo info = InfoFor(kind, adUnitId, false);
    AdEvents& events = EventsOf(kind);
    worker->Post([&events, adUnitId, code, message, info] {
        events.onAdDisplayFailed.Raise(adUnitId, MediationAdError{code, message}, info);
    });
}

void MediationSdk::Show(AdKind kind, const std::string& adUnitId) {
    if (showingView) {
        DisplayFailed(kind, adUnitId, MediationError::FullscreenAdAlreadyShowing, "another ad is showing");
        return;
    }
    if (!Engine::CurrentOrNull()) {
        Log::Error("Mediation SDK: no engine to show the ", KindName(kind), " of '", adUnitId, "' in");
        DisplayFailed(kind, adUnitId, MediationError::Unspecified, "nothing to show the ad in");
        return;
    }
    MediationAdInfo info;
    float closeDelay, videoLength;
    MediationReward reward;
    {
        std::lock_guard lock(mutex);
        auto it = units.find({kind, adUnitId});
        if (it == units.end() || it->second.status.state != UnitState::Ready) {
            // Unlocked below: DisplayFailed takes no lock.
            it = units.end();
        }
        if (it == units.end()) {
            closeDelay = -1;
        } else {
            // From here until ViewClosed, Load refuses this unit and IsReady is false.
            it->second.status.state = UnitState::Showing;
            ++it->second.status.shows;
            const MediationAdRequest* last = nullptr;
            // Requests are in load order and the loop runs to the end, so the last match wins.
            // That is the load that produced this ad, since refused loads are not recorded.
            for (const MediationAdRequest& r : requests)
                if (r.kind == kind && r.adUnitId == adUnitId) last = &r;
            info = InfoFor(kind, adUnitId, last && last->personalized);
            closeDelay = settings.interstitialCloseDelaySeconds;
        }
        videoLength = settings.rewardedVideoSeconds;
        reward = {settings.rewardLabel, settings.rewardAmount};
    }
    if (closeDelay < 0) {
        DisplayFailed(kind, adUnitId, MediationError::FullscreenAdNotReady, "the ad is not ready");
        return;
    }
    // The view gets a weak handle to alive, with which it checks that the SDK still exists before
    // calling back.
    showingView = FullScreenAdView::Create(*this, alive, kind, info, closeDelay, videoLength, reward);
    AdEvents& events = EventsOf(kind);
    // One task raises both events, so the displayed event comes before the revenue event.
    worker->Post([&events, adUnitId, info] {
        events.onAdDisplayed.Raise(adUnitId, info);
        events.onAdRevenuePaid.Raise(adUnitId, info);
    });
    onFullScreenAdOpened.Invoke(kind);
}

void MediationSdk::ViewClicked(FullScreenAdView& view) {
    AdEvents& events = EventsOf(view.Kind());
    // Copied because the view may be destroyed before the worker runs the task.
    MediationAdInfo info = view.Info();
    worker->Post([&events, info] { events.onAdClicked.Raise(info.adUnitId, info); });
}

void MediationSdk::ViewRewardEarned(FullScreenAdView& view) {
    if (view.Kind() != AdKind::Rewarded) return;
    MediationAdInfo info = view.Info();
    MediationReward reward = view.Reward();
    worker->Post([this, info, reward] { rewarded.onAdReceivedReward.Raise(info.adUnitId, reward, info); });
}

void MediationSdk::ViewClosed(FullScreenAdView& view) {
    // Cleared before onFullScreenAdClosed is invoked below, so a handler can show another ad at
    // once.
    if (showingView == &view) showingView = nullptr;
    AdKind kind = view.Kind();
    MediationAdInfo info = view.Info();
    {
        std::lock_guard lock(mutex);
        Unit& unit = UnitOf(kind, info.adUnitId);
        // A shown ad is used up: the unit has to be loaded again before its next show.
        if (unit.status.state == UnitState::Showing) unit.status.state = UnitState::Idle;
    }
    AdEvents& events = EventsOf(kind);
    worker->Post([&events, info] { events.onAdHidden.Raise(info.adUnitId, info); });
    onFullScreenAdClosed.Invoke(kind);
}

// ---- debugger -----------------------------------------------------------------------------------

void MediationSdk::ShowMediationDebugger() {
    if (debuggerView) return;
    if (!Engine::CurrentOrNull()) {
        Log::Error("Mediation SDK: no engine to show the mediation debugger in");
        return;
    }
    debuggerView = MediationDebuggerView::Create(*this, alive);
}

void MediationSdk::HideMediationDebugger() {
    // Close reports back through DebuggerClosed, which clears debuggerView.
    if (debuggerView) debuggerView->Close();
}

bool MediationSdk::IsMediationDebuggerShowing() const {
    return debuggerView != nullptr;
}

void MediationSdk::DebuggerClosed(MediationDebuggerView& view) {
    // Compared first, so a report from an older view does not clear the pointer to a newer one.
    if (debuggerView == &view) debuggerView = nullptr;
}

// ---- reading back -------------------------------------------------------------------------------

std::vector<MediationAdRequest> MediationSdk::Requests() const {
    std::lock_guard lock(mutex);
    // Returns a copy, so the caller can read it while loads add more requests.
    return requests;
}

std::vector<MediationSdk::UnitStatus> MediationSdk::Units() const {
    std::lock_guard lock(mutex);
    std::vector<UnitStatus> out;
    for (const auto& [key, unit] : units)
        out.push_back(unit.status);
    return out;
}

bool MediationSdk::WaitUntilIdle(double seconds) const {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Polls every millisecond. The deadline is tested only while work is pending, so an idle
    // worker gives true even with a wait of 0 seconds.
    while (worker->Pending() > 0) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool MediationSdk::OnSdkThread() const {
    return worker->OnWorkerThread();
}

void MediationSdk::UseGameClock() {
    // Starts from the engine's current unscaled time, which BeginFrame then passes on each time it
    // is called; without an engine both pass 0.
    worker->UseFrameClock(GameClock());
}

void MediationSdk::BeginFrame() {
    worker->AdvanceFrameClock(GameClock());
}
