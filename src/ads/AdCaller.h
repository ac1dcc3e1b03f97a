#pragma once
// Ad requests for buttons: an interstitial, or a rewarded video for a reward id.

#include "platform/engine/GameObject.h"

#include <cstdint>

class AdCaller : public Component {
    PR_COMPONENT(AdCaller, Component)
public:
    void ShowStaticAd();
    // Reward id 9999.
    void ShowRewardedAd();
    void ShowRewardedAdWithNo(int32_t rewardedAdId);
    static bool IsInternetAvailable();
    // Stores the reward id and asks the façade for a rewarded video; nothing when offline.
    static void RequestRewarded(int32_t rewardedAdId);
};
