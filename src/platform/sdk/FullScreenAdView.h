#pragma once
// A full-screen ad as the mediation SDK stand-in draws it over the game: a dark backdrop that
// keeps the pointer and the focus from the game under it, a card naming the ad unit, a
// "Learn more" button that counts as a click on the ad (it opens nothing), and a close
// control. An interstitial shows its close control only after a few seconds; a rewarded
// video may be closed at any time but earns its reward only when its countdown has run out.
// Time here is real time, so the ad runs on while the game is paused under it.
// Escape or the gamepad's B closes it once the close control is showing.

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/MediationTypes.h"

#include <memory>
#include <string>

class Button;
class MediationSdk;
class Text;

class FullScreenAdView : public Component {
    PR_COMPONENT(FullScreenAdView, Component)
public:
    // Builds the view on a canvas of its own (main thread).
    static FullScreenAdView* Create(MediationSdk& sdk, std::weak_ptr<bool> sdkAlive, AdKind kind,
                                    const MediationAdInfo& info, float closeDelaySeconds, float videoSeconds,
                                    const MediationReward& reward);

    AdKind Kind() const { return kind; }
    const MediationAdInfo& Info() const { return info; }
    const MediationReward& Reward() const { return reward; }
    float Elapsed() const { return elapsed; }
    bool RewardEarned() const { return rewardEarned; }
    bool CloseAvailable() const;

    // The player closes the ad (nothing before the close control shows).
    void Close();
    // The player clicks the ad.
    void ClickAd();

    void Update() override;
    void OnDestroy() override;

private:
    void Refresh();
    void Finish();
    void OnBack();

    MediationSdk* sdk = nullptr;
    std::weak_ptr<bool> sdkAlive;
    AdKind kind = AdKind::Interstitial;
    MediationAdInfo info;
    MediationReward reward;
    float closeDelay = 0;
    float videoLength = 0;
    float elapsed = 0;
    bool rewardEarned = false;
    bool closed = false;
    Ref<Button> closeButton;
    Ref<Button> learnMoreButton;
    Ref<Text> countdown;
    EventConnection backConnection;
};
