/*
 * Drives a menu screen that pages through entries, sells the closed ones and saves the choice. The
 * index `shown` links the operations: OnEnable takes it from the saved selection, Next and
 * Previous wrap it round, Unlock and Select act on it, and Show redraws the widgets from it.
 * `names` sets the number of entries, so with an empty list the operations do nothing. Whether an
 * entry is open is read from the preference store each time, not kept here.
 */
#include "menu/TemplateSelection.h"

#include "core/PrefKeys.h"
#include "menu/TemplateKeys.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreTransaction.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

PR_DESCRIBE(TemplateSelection) {
    type.Property("family", &TemplateSelection::family);
    type.Property("shown", &TemplateSelection::shown);
    type.Operation("Next", &TemplateSelection::Next);
    type.Operation("Previous", &TemplateSelection::Previous);
    type.Operation("Select", &TemplateSelection::Select);
    type.Operation("Unlock", &TemplateSelection::Unlock);
}

std::string TemplateSelection::LevelScene(int level) {
    return "Level" + std::to_string(level + 1);
}

bool TemplateSelection::IsUnlocked(int index) const {
    return PreferenceStore::Current().GetInt(family + std::to_string(index)) == Unlocked;
}

int32_t TemplateSelection::Price(int index) const {
    // A negative price counts as 0, so a purchase can never add coins.
    return index >= 0 && index < static_cast<int>(prices.size()) ? std::max<int32_t>(0, prices[index]) : 0;
}

void TemplateSelection::OnEnable() {
    if (Count() == 0) return;
    TemplateKeys::HasExpectedType(selectedKey, PreferenceStore::ValueType::Int);
    int saved = PreferenceStore::Current().GetInt(selectedKey);
    if (saved < 0 || saved >= Count()) {
        Log::Error("the saved ", selectedKey, " ", saved, " is not one of the ", Count(), " on the ", family,
                   " screen; the first is shown");
        // Only the display falls back; the saved key keeps its value until Select writes a new
        // one.
        saved = 0;
    }
    shown = saved;
    Show();
}

void TemplateSelection::Next() {
    if (Count() == 0) return;
    shown = (shown + 1) % Count();
    Show();
}

void TemplateSelection::Previous() {
    if (Count() == 0) return;
    // Adding Count() keeps the sum from going negative, as % would keep the sign: with 4 entries,
    // 0 goes to (0 + 4 - 1) % 4 = 3.
    shown = (shown + Count() - 1) % Count();
    Show();
}

bool TemplateSelection::Unlock() {
    if (shown < 0 || shown >= Count() || IsUnlocked(shown)) return false;
    const int32_t price = Price(shown);
    const std::string key = family + std::to_string(shown);
    const bool bought = PreferenceStore::Current().Transaction([&](StoreTransaction& t) {
        const int32_t coins = t.GetInt(PrefKeys::Coins, 0);
        // Lock and coins are read again inside the transaction, so the check and the writes rest
        // on the same data. With 300 coins and a price of 250, 50 remain; with 200 coins nothing
        // is written.
        if (t.GetInt(key, 0) == Unlocked || coins < price) {
            t.Cancel();
            return;
        }
        t.SetInt(PrefKeys::Coins, coins - price);
        t.SetInt(key, Unlocked);
    });
    // Redrawn after a refusal as well, so the coin text and the buttons match the store either
    // way.
    Show();
    return bought;
}

void TemplateSelection::Select() {
    if (shown < 0 || shown >= Count() || !IsUnlocked(shown)) return;
    // Saved before going on: if this last screen is the one that chooses the level, the read for
    // LoadScene below must find the new number.
    PreferenceStore::Current().SetInt(selectedKey, shown);
    if (GameObject* next = nextScreen.Get()) {
        gameObject->SetActive(false);
        next->SetActive(true);
        return;
    }
    // The last screen: into the chosen level (an unknown scene is logged and the menu stays).
    gameObject->GetEngine().LoadScene(LevelScene(PreferenceStore::Current().GetInt(PrefKeys::SelectedLevel)));
}

void TemplateSelection::Show() {
    // `shown` is also a registered property and may be set to anything, so it is checked before it
    // indexes `names`.
    if (shown < 0 || shown >= Count()) return;
    const bool open = IsUnlocked(shown);
    if (Text* t = caption.Get()) t->SetText(names[shown]);
    if (Text* t = priceText.Get()) t->SetText(open ? "" : std::to_string(Price(shown)));
    if (Text* t = coinsText.Get())
        t->SetText(std::to_string(PreferenceStore::Current().GetInt(PrefKeys::Coins)));
    if (GameObject* o = lockedBadge.Get()) o->SetActive(!open);
    GameObject* select = selectButton.Get();
    GameObject* unlock = unlockButton.Get();
    if (select) select->SetActive(open);
    if (unlock) unlock->SetActive(!open);
    // Select and Unlock share one place: the keyboard focus goes with whichever of them shows.
    GameObject* hidden = open ? unlock : select;
    GameObject* showing = open ? select : unlock;
    UiSystem& ui = UiSystem::Get();
    Selectable* focused = ui.Focused();
    // Focus on another control, such as a Next button, is left where it is.
    if (focused && hidden && showing && focused->gameObject == hidden)
        if (auto* control = showing->GetComponent<Selectable>()) ui.SetFocus(control);
}
