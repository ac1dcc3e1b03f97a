#pragma once
// The one place that knows the analytics events' names. The rides report a ride's start,
// completion and failure with their mode number ("ModeNo" + mode), and the shop a vehicle
// unlocked. One instance per scene: a second one destroys its object.

#include "retention/IDFAConsentStatusController.h"

#include <cstdint>

class GameAnalyticsController : public IDFAConsentStatusController {
    PR_COMPONENT(GameAnalyticsController, IDFAConsentStatusController)
public:
    // The registered controller, or the scene's when none is; may be none.
    static GameAnalyticsController* Instance();

    void Awake() override;
    void OnDestroy() override;

    void LevelStartEvent(int32_t modeNo);
    void LevelCompleteEvent(int32_t modeNo);
    void LevelFailEvent(int32_t modeNo);
    void UnlockOneWeaponOrVehicleOrPlayer(int32_t completedLevelCount, int32_t currentCoins,
                                          int32_t playerNo);
    void ShowCustomEvent();
};
