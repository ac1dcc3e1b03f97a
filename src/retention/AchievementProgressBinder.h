#pragma once
// Binds the highway ride's events to achievement progress: each achievement of the list adds
// to its progress from the kind of play it counts ("rides": a ride finished, "near-misses": a
// car passed close, "coins": the coins of each pickup). Sits in the ride scene; the ride knows
// nothing of achievements.

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

#include <string_view>

class ProgressAchievementHandle;

class AchievementProgressBinder : public Component {
    PR_COMPONENT(AchievementProgressBinder, Component)
public:
    static constexpr const char* Rides = "rides";
    static constexpr const char* NearMisses = "near-misses";
    static constexpr const char* Coins = "coins";

    void OnEnable() override;
    void OnDisable() override;

private:
    void Count(std::string_view kind, int amount);

    Ref<ProgressAchievementHandle> handle;
    EventConnection died, nearMiss, coin;
};
