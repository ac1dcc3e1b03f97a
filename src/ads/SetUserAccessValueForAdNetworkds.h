#pragma once
// The first launch's consent question. On the very first launch it pauses the game behind
// the consent panel; the player's answer is saved, handed to the ad SDKs (no consent: ads
// are not personalised and carry no tracking identifier), and only then does the start
// scene's loader go on. Later launches hand the saved answer over and go on at once. The ad
// flags' download waits for the answer before it starts the ad networks, so that no ad loads
// without it.

#include "core/Singleton.h"

class StartScreen;

class SetUserAccessValueForAdNetworkds : public Singleton<SetUserAccessValueForAdNetworkds> {
    PR_COMPONENT(SetUserAccessValueForAdNetworkds, Singleton<SetUserAccessValueForAdNetworkds>)
public:
    // The panel whose two buttons call SetConsentToYes and SetConsentToNo.
    Ref<GameObject> consentPanelToEnable;
    // Held (executeInStart off) until the answer is known.
    Ref<StartScreen> sceneLoader;

    // Set once the answer (given now or saved before) has reached the ad SDKs.
    bool ConsentHandedOver() const { return consentHandedOver; }

    void SetConsentToYes();
    void SetConsentToNo();
    // The continuation, run by the main-thread dispatcher in its next update: closes the panel
    // and starts the loader.
    void PostUserAction();

    void OnDisable() override;

protected:
    void OnCreated() override;

private:
    void Answer(bool consent);
    void HandConsentToAdSdks(bool consent);

    bool consentHandedOver = false;
};
