#pragma once
// Asks for a rewarded video for its reward id whenever its object becomes active.

#include "platform/engine/GameObject.h"

#include <cstdint>

class ShowRewardedAd : public Component {
    PR_COMPONENT(ShowRewardedAd, Component)
public:
    int32_t rewardedAdId = 0;

    void OnEnable() override;
    static bool IsInternetAvailable();
};
