#pragma once
// Asks for an interstitial whenever its object becomes active (a panel that opens).

#include "platform/engine/GameObject.h"

class ShowInterstitialAd : public Component {
    PR_COMPONENT(ShowInterstitialAd, Component)
public:
    void OnEnable() override;
    static bool IsInternetAvailable();
};
