/*
 * Looks up a button on waking and lets its clicks open the store's panel; a click while no store
 * exists does nothing.
 */
#include "ads/WatchVideoStoreButtonClick.h"

#include "ads/WatchVideoStore.h"
#include "platform/log/Check.h"
#include "platform/ui/Button.h"

PR_DESCRIBE(WatchVideoStoreButtonClick) {
    type.Operation("OnClick", &WatchVideoStoreButtonClick::OnClick);
}

void WatchVideoStoreButtonClick::Awake() {
    if (!_button.Get()) _button = GetComponent<Button>();
    Button* button = _button.Get();
    PR_REQUIRE(button, "video store: '", gameObject->GetName(), "' has no button to open the store with");
    // The lambda holds a bare this, so the connection must not outlive the component.
    click = button->onClick.Connect([this] { OnClick(); });
}

void WatchVideoStoreButtonClick::OnClick() {
    if (WatchVideoStore* store = WatchVideoStore::Instance()) store->OpenWatchVideoStore();
}
