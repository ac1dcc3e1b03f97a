/*
 * Initialises the analytics SDK from Start, either at once or when the tracking question is
 * answered. Each answer goes to its own method and all four do the same, so the answer settles
 * when the SDK starts, not whether it does.
 */
#include "retention/IDFAConsentStatusController.h"

#include "platform/engine/Engine.h"
#include "platform/sdk/AnalyticsSdk.h"

PR_DESCRIBE(IDFAConsentStatusController) {
    type.Operation("OnNotDetermined", &IDFAConsentStatusController::OnNotDetermined);
    type.Operation("OnRestricted", &IDFAConsentStatusController::OnRestricted);
    type.Operation("OnDenied", &IDFAConsentStatusController::OnDenied);
    type.Operation("OnAuthorized", &IDFAConsentStatusController::OnAuthorized);
}

void IDFAConsentStatusController::Start() {
    AnalyticsSdk& sdk = AnalyticsSdk::Get();
    if (!sdk.AsksForTracking()) {
        sdk.Initialize();
        return;
    }
    // The answer may arrive after this component is gone, so the callback holds a Ref instead of a
    // bare this. If the Ref is then empty, the callback returns without initialising the SDK.
    Ref<IDFAConsentStatusController> self = this;
    sdk.RequestTrackingAuthorization([self](TrackingAuthorization answer) {
        IDFAConsentStatusController* listener = self.Get();
        if (!listener) return;
        // The four methods are not virtual: a derived class that declares its own versions would
        // not have them called from here.
        switch (answer) {
        case TrackingAuthorization::NotDetermined:
            listener->OnNotDetermined();
            break;
        case TrackingAuthorization::Restricted:
            listener->OnRestricted();
            break;
        case TrackingAuthorization::Denied:
            listener->OnDenied();
            break;
        case TrackingAuthorization::Authorized:
            listener->OnAuthorized();
            break;
        }
    });
}

void IDFAConsentStatusController::OnNotDetermined() {
    AnalyticsSdk::Get().Initialize();
}
void IDFAConsentStatusController::OnRestricted() {
    AnalyticsSdk::Get().Initialize();
}
void IDFAConsentStatusController::OnDenied() {
    AnalyticsSdk::Get().Initialize();
}
void IDFAConsentStatusController::OnAuthorized() {
    AnalyticsSdk::Get().Initialize();
}
