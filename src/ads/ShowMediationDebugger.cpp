/*
 * Connects a button to the mediation SDK's debugger when the object wakes.
 */
#include "ads/ShowMediationDebugger.h"

#include "platform/log/Check.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/ui/Button.h"

PR_DESCRIBE(ShowMediationDebugger) {
    type.Operation("ShowMediationDebuggerClicked", &ShowMediationDebugger::ShowMediationDebuggerClicked);
}

void ShowMediationDebugger::Awake() {
    if (!_button) _button = gameObject->GetComponent<Button>();
    PR_REQUIRE(_button, "mediation debugger: no button on ", gameObject->GetName(), " to open it with");
    // The method is bound by its text name, so a rename must change this string and the entry in
    // PR_DESCRIBE together.
    _button->BindOperation(this, "ShowMediationDebuggerClicked");
}

void ShowMediationDebugger::ShowMediationDebuggerClicked() {
    MediationSdk::Get().ShowMediationDebugger();
}
