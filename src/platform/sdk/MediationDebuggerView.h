#pragma once
// The mediation SDK stand-in's debugging screen, as the real SDK's mediation debugger lists
// its ad units: whether the SDK is initialised and has a key, the consent answers, and per ad
// unit its kind, state, loads, fills, failures and shows, with the fill rate and latency it
// was given. It reads the SDK again every frame; its Close button hides it.

#include "platform/engine/GameObject.h"

#include <memory>
#include <string>

class MediationSdk;
class Text;

class MediationDebuggerView : public Component {
    PR_COMPONENT(MediationDebuggerView, Component)
public:
    static MediationDebuggerView* Create(MediationSdk& sdk, std::weak_ptr<bool> sdkAlive);

    // What the screen shows now.
    const std::string& Listing() const { return listing; }
    void Close();

    void Update() override;
    void OnDestroy() override;

private:
    void Refresh();

    MediationSdk* sdk = nullptr;
    std::weak_ptr<bool> sdkAlive;
    Ref<Text> text;
    std::string listing;
    bool closed = false;
};
