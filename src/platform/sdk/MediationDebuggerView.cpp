/*
 * Shows the mediation SDK's state as a sheet of text that is rebuilt every frame. Create builds
 * the canvas and binds the Close button; Refresh reads the SDK and writes the same string to the
 * listing and the label. Close and OnDestroy each tell the SDK that the view is going, and the
 * closed flag keeps that to one report.
 */
#include "platform/sdk/MediationDebuggerView.h"

#include "platform/engine/Engine.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <cstdio>

PR_DESCRIBE(MediationDebuggerView) {
    type.Operation("Close", &MediationDebuggerView::Close);
    type.Property("listing", &MediationDebuggerView::listing);
}

namespace {
const char* StateName(MediationSdk::UnitState s) {
    switch (s) {
    case MediationSdk::UnitState::Idle:
        return "idle";
    case MediationSdk::UnitState::Loading:
        return "loading";
    case MediationSdk::UnitState::Ready:
        return "ready";
    case MediationSdk::UnitState::Failed:
        return "failed";
    case MediationSdk::UnitState::Showing:
        return "showing";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}
const char* YesNo(bool b) {
    return b ? "yes" : "no";
}
} // namespace

MediationDebuggerView* MediationDebuggerView::Create(MediationSdk& sdk, std::weak_ptr<bool> sdkAlive) {
    GameObject* root = AdOverlay::MakeCanvas("MediationDebugger", AdOverlay::DebuggerOrder);
    GameObject* sheet = AdOverlay::MakeElement(root, "Sheet", Vector2(0.5f), Vector2(1100, 640));
    AdOverlay::MakePanel(sheet, "Face", Vector4(0.08f, 0.08f, 0.1f, 0.95f));
    GameObject* list =
        AdOverlay::MakeElement(sheet, "List", Vector2(0.f, 1.f), Vector2(1060, 540), Vector2(20, -20));
    Text* text = AdOverlay::MakeLabel(list, "", 20, Vector4(0.9f, 1.f, 0.9f, 1.f));
    text->alignment = TextAnchor::UpperLeft;
    Button* close = AdOverlay::MakeButton(sheet, "CloseButton", "Close", Vector2(0.5f, 0.f), Vector2(200, 56),
                                          Vector2(0, 45));
    auto* view = root->AddComponent<MediationDebuggerView>();
    // Refresh reads these three fields, so they are set before it is called below.
    view->sdk = &sdk;
    view->sdkAlive = std::move(sdkAlive);
    view->text = text;
    close->BindOperation(view, "Close");
    view->Refresh();
    return view;
}

void MediationDebuggerView::Update() {
    Refresh();
}

void MediationDebuggerView::Refresh() {
    // Once the SDK is gone, the last listing stays on the screen.
    if (!sdkAlive.lock()) return;
    // The key itself is never shown: only whether there is one.
    std::string s = "Mediation debugger\n";
    s += std::string("SDK initialised: ") + YesNo(sdk->IsInitialized()) +
         "   SDK key: " + (sdk->HasSdkKey() ? "set" : "missing") + "\n";
    s += std::string("Consent: ") + YesNo(sdk->HasUserConsent()) +
         "   Do not sell: " + YesNo(sdk->IsDoNotSell()) +
         "   Age-restricted: " + YesNo(sdk->IsAgeRestrictedUser()) + "\n\n";
    // A copy taken under the SDK's lock, so the loop runs without holding it while loads go on
    // finishing on the worker thread.
    auto units = sdk->Units();
    if (units.empty()) s += "No ad units yet\n";
    for (const MediationSdk::UnitStatus& u : units) {
        // The ad unit id is added outside this buffer, so a long id cannot cut off the figures. A
        // fill rate of 0.5 prints as 0.50.
        char line[160];
        std::snprintf(line, sizeof line,
                      " %s  %s  loads %d  fills %d  failures %d  shows %d  fill rate %.2f  latency %.2f s\n",
                      u.kind == AdKind::Interstitial ? "interstitial" : "rewarded", StateName(u.state),
                      u.loads, u.fills, u.failures, u.shows, u.behaviour.fillRate,
                      u.behaviour.latencySeconds);
        s += u.adUnitId + line;
    }
    listing = s;
    if (Text* t = text.Get()) t->text = listing;
}

void MediationDebuggerView::Close() {
    if (closed) return;
    // Set before Destroy, so OnDestroy does not report a second time. DebuggerClosed clears the
    // SDK's pointer, after which the debugger can be opened again.
    closed = true;
    if (sdkAlive.lock()) sdk->DebuggerClosed(*this);
    Engine::Current().Destroy(gameObject);
}

void MediationDebuggerView::OnDestroy() {
    // Covers a view removed without Close, such as when its object is destroyed directly.
    if (!closed && sdkAlive.lock()) sdk->DebuggerClosed(*this);
    closed = true;
}
