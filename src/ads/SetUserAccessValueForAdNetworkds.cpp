/*
 * Settles the consent question at start-up and sends a fresh or a saved answer down the same path:
 * HandConsentToAdSdks first, then PostUserAction, which queues closing the panel and loading the
 * scene. Two preferences carry the answer between launches, one saying that it exists and one
 * holding it as 1 or 0. The time scale belongs to the whole game, so the pause set while the panel
 * is up has to be undone by Answer or OnDisable.
 */
#include "ads/SetUserAccessValueForAdNetworkds.h"

#include "core/MainThreadDispatcher.h"
#include "core/PrefKeys.h"
#include "core/StartScreen.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/log/Check.h"
#include "platform/sdk/BannerSdk.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/store/PreferenceStore.h"

PR_DESCRIBE(SetUserAccessValueForAdNetworkds) {
    type.Operation("SetConsentToYes", &SetUserAccessValueForAdNetworkds::SetConsentToYes);
    type.Operation("SetConsentToNo", &SetUserAccessValueForAdNetworkds::SetConsentToNo);
    type.Operation("PostUserAction", &SetUserAccessValueForAdNetworkds::PostUserAction);
    type.Property("consentHandedOver", &SetUserAccessValueForAdNetworkds::ConsentHandedOver);
}

// Both SDKs take the answer before any ad request that should honour it.
void SetUserAccessValueForAdNetworkds::HandConsentToAdSdks(bool consent) {
    MediationSdk::Get().SetHasUserConsent(consent);
    BannerSdk::Get().SetHasUserConsent(consent);
    consentHandedOver = true;
}

void SetUserAccessValueForAdNetworkds::OnCreated() {
    Singleton::OnCreated();
    if (Instance() != this) return; // a copy, removed by the base
    Screen::SetSleepTimeout(-1);
    PreferenceStore& prefs = PreferenceStore::Current();
    // The first key alone decides whether to ask. A saved refusal is 1 here and 0 in ConsentValue,
    // so it is handed over as false and not asked again.
    if (prefs.GetInt(PrefKeys::IsConsentSetted) != 0) {
        HandConsentToAdSdks(prefs.GetInt(PrefKeys::ConsentValue) == 1);
        Time::SetTimeScale(1);
        PostUserAction();
        return;
    }
    Time::SetTimeScale(0);
    PR_REQUIRE(consentPanelToEnable, "consent: no consent panel in the scene; the loader stays held");
    consentPanelToEnable->SetActive(true);
}

void SetUserAccessValueForAdNetworkds::SetConsentToYes() {
    Answer(true);
}

void SetUserAccessValueForAdNetworkds::SetConsentToNo() {
    Answer(false);
}

void SetUserAccessValueForAdNetworkds::Answer(bool consent) {
    Time::SetTimeScale(1);
    PreferenceStore& prefs = PreferenceStore::Current();
    prefs.SetInt(PrefKeys::IsConsentSetted, 1);
    prefs.SetInt(PrefKeys::ConsentValue, consent ? 1 : 0);
    HandConsentToAdSdks(consent);
    PostUserAction();
}

void SetUserAccessValueForAdNetworkds::PostUserAction() {
    // The queued work runs later, when this object may be gone. The Ref lets the lambda find that
    // out, which a bare this could not.
    Ref<SetUserAccessValueForAdNetworkds> self = this;
    MainThreadDispatcher::Enqueue([self] {
        SetUserAccessValueForAdNetworkds* gate = self.Get();
        PR_REQUIRE(gate, "consent: the consent gate went before its answer was carried out");
        // A missing panel is tolerated because a saved answer never opened one; a missing loader
        // is not, since nothing else here would continue.
        if (GameObject* panel = gate->consentPanelToEnable.Get()) panel->SetActive(false);
        StartScreen* loader = gate->sceneLoader.Get();
        PR_REQUIRE(loader, "consent: no scene loader to go on with after the consent question");
        loader->LoadScene();
    });
}

void SetUserAccessValueForAdNetworkds::OnDisable() {
    // A pause left by the question never outlives it.
    Time::SetTimeScale(1);
}
