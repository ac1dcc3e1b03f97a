#pragma once
// Starts the analytics SDK when it starts: where the tracking-permission question exists
// (iOS), it asks first and starts the SDK on whatever the answer is; elsewhere it starts it at
// once.

#include "platform/engine/GameObject.h"

class IDFAConsentStatusController : public Component {
    PR_COMPONENT(IDFAConsentStatusController, Component)
public:
    void Start() override;

    // The four answers to the tracking question; each starts the SDK.
    void OnNotDetermined();
    void OnRestricted();
    void OnDenied();
    void OnAuthorized();
};
