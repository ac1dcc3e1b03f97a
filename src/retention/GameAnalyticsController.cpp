/*
 * Sends ride progress, unlock and custom events to the analytics SDK, and keeps one registered
 * controller. Awake claims the slot in the engine's context, or destroys its object when another
 * controller holds it; OnDestroy gives the slot back. The inherited Start sets off the SDK's
 * initialisation, and the event methods do not check that it has happened.
 */
#include "retention/GameAnalyticsController.h"

#include "core/Singleton.h"
#include "platform/log/Log.h"
#include "platform/sdk/AnalyticsSdk.h"

#include <exception>
#include <string>

PR_DESCRIBE(GameAnalyticsController) {
    type.Operation("LevelStartEvent", &GameAnalyticsController::LevelStartEvent);
    type.Operation("LevelCompleteEvent", &GameAnalyticsController::LevelCompleteEvent);
    type.Operation("LevelFailEvent", &GameAnalyticsController::LevelFailEvent);
    type.Operation("ShowCustomEvent", &GameAnalyticsController::ShowCustomEvent);
}

namespace {
std::string ModeText(int32_t modeNo) {
    // Mode 3 becomes "ModeNo3"; the three ride events share this text and differ only in status.
    return "ModeNo" + std::to_string(modeNo);
}
} // namespace

GameAnalyticsController* GameAnalyticsController::Instance() {
    return RegisteredOrFound<GameAnalyticsController>();
}

void GameAnalyticsController::Awake() {
    Ref<GameAnalyticsController>& slot =
        gameObject->GetEngine().Context().Registered<GameAnalyticsController>();
    GameAnalyticsController* registered = slot.Get();
    if (!registered)
        slot = this;
    else if (registered != this)
        gameObject->GetEngine().Destroy(gameObject);
}

void GameAnalyticsController::OnDestroy() {
    Ref<GameAnalyticsController>& slot =
        gameObject->GetEngine().Context().Registered<GameAnalyticsController>();
    // Only the holder clears the slot; a destroyed duplicate leaves the registered controller in
    // place.
    if (slot.Get() == this) slot.Reset();
}

void GameAnalyticsController::LevelStartEvent(int32_t modeNo) {
    AnalyticsSdk::Get().NewProgressionEvent(ProgressionStatus::Start, ModeText(modeNo));
}

void GameAnalyticsController::LevelCompleteEvent(int32_t modeNo) {
    AnalyticsSdk::Get().NewProgressionEvent(ProgressionStatus::Complete, ModeText(modeNo));
}

void GameAnalyticsController::LevelFailEvent(int32_t modeNo) {
    AnalyticsSdk::Get().NewProgressionEvent(ProgressionStatus::Fail, ModeText(modeNo));
}

void GameAnalyticsController::UnlockOneWeaponOrVehicleOrPlayer(int32_t completedLevelCount,
                                                               int32_t currentCoins, int32_t playerNo) {
    try {
        // The level count and coins become part of the event name and the player number its value:
        // 12, 500 and 3 give "playerpurchaselevel:12:coins:500" with value 3.
        AnalyticsSdk::Get().NewDesignEvent("playerpurchaselevel:" + std::to_string(completedLevelCount) +
                                               ":coins:" + std::to_string(currentCoins),
                                           static_cast<float>(playerNo));
    } catch (const std::exception& e) {
        Log::Error("analytics: the unlock event failed: ", e.what());
        // The failure is logged and passed on, so a caller that must carry on has to catch it.
        throw;
    }
}

void GameAnalyticsController::ShowCustomEvent() {
    AnalyticsSdk::Get().NewDesignEvent("world1:kill:robot:laser", 0.f);
}
