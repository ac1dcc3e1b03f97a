/*
 * Offers one catalogue wheel for the vehicle on display, buying it on one click and fitting it on
 * a later one. The price comes from the KQ_Wheels entry; ownership comes from that entry's
 * unlocked flag or from a store key for the vehicle and wheel position. InCatalogue() guards the
 * click, the purchase and the refresh, since wheelIndex may name no entry.
 */
#include "garage/KQ_ModificationWheel.h"

#include "core/PrefKeys.h"
#include "garage/KQ_ModApplier.h"
#include "garage/KQ_ModHandler.h"
#include "garage/KQ_Wheels.h"
#include "garage/PriceTag.h"
#include "platform/log/Check.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

PR_DESCRIBE(KQ_ModificationWheel) {
    type.Operation("OnClick", &KQ_ModificationWheel::OnClick);
    type.Operation("BuyWheel", &KQ_ModificationWheel::BuyWheel);
    type.Property("wheelIndex", &KQ_ModificationWheel::wheelIndex);
    type.Property("wheelPrice", &KQ_ModificationWheel::wheelPrice);
    type.Property("unlocked", &KQ_ModificationWheel::unlocked);
}

bool KQ_ModificationWheel::InCatalogue() const {
    const KQ_Wheels& catalogue = KQ_Wheels::Instance();
    PR_REQUIRE_OR(catalogue.Entry(wheelIndex), return false, "customisation: a wheel button names wheel ",
                  wheelIndex, " of a catalogue of ", catalogue.Count());
    return true;
}

// 0 also stands for a missing entry, so callers must check InCatalogue() before taking it as a
// price.
int32_t KQ_ModificationWheel::wheelPrice() const {
    const Wheels* entry = KQ_Wheels::Instance().Entry(wheelIndex);
    return entry ? entry->price : 0;
}

// The key holds the wheel's position, not its identity, so reordering the catalogue would move
// saved purchases to other wheels.
std::string KQ_ModificationWheel::OwnershipKey() {
    KQ_ModHandler* handler = Panel();
    const KQ_ModApplier* applier = handler ? handler->Applier() : nullptr;
    return applier ? PrefKeys::OwnedWheel(applier->VehicleName(), wheelIndex) : std::string();
}

void KQ_ModificationWheel::Start() {
    priceLabel = gameObject->GetComponentInChildren<Text>(true);
    priceImage = PriceTag::ImageAbove(priceLabel.Get(), gameObject);
    // Gives the catalogue's free wheels the right state even before a Refresh() finds a vehicle.
    if (const Wheels* entry = KQ_Wheels::Instance().Entry(wheelIndex)) unlocked = entry->unlocked;
}

void KQ_ModificationWheel::OnClick() {
    if (!InCatalogue()) return;
    Refresh();
    if (!unlocked) {
        BuyWheel();
        return;
    }
    if (KQ_ModHandler* handler = Panel()) handler->ChangeWheels(wheelIndex);
}

void KQ_ModificationWheel::BuyWheel() {
    if (!InCatalogue()) return;
    const std::string key = OwnershipKey();
    if (key.empty()) return;
    KQ_ModHandler* handler = Panel();
    if (!handler) return;
    const int32_t price = wheelPrice();
    if (PreferenceStore::Current().GetInt(PrefKeys::Currency, 0) < price) return;
    if (handler->BuyProperty(price, key)) Refresh();
}

void KQ_ModificationWheel::Update() {
    Refresh();
}

void KQ_ModificationWheel::Refresh() {
    if (!InCatalogue()) {
        // Nothing to sell: no price, and nothing happens on a click.
        PriceTag::Show(priceLabel.Get(), priceImage.Get(), true, 0, "");
        return;
    }
    const std::string key = OwnershipKey();
    if (key.empty()) return;
    PreferenceStore& prefs = PreferenceStore::Current();
    // Entry() cannot be null here, because InCatalogue() has just checked the same index.
    const Wheels& entry = *KQ_Wheels::Instance().Entry(wheelIndex);
    // A wheel priced 0 is owned at once (the catalogue's free ones need no key).
    if (entry.price <= 0 && !entry.unlocked && prefs.GetInt(key, 0) != 1) prefs.SetInt(key, 1);
    // A wheel the catalogue gives free counts as owned on each vehicle without a key; any other
    // needs exactly 1 stored for this vehicle.
    unlocked = prefs.GetInt(key, 0) == 1 || entry.unlocked;
    PriceTag::Show(priceLabel.Get(), priceImage.Get(), unlocked, entry.price, "UNLOCKED");
}

KQ_ModHandler* KQ_ModificationWheel::Panel() {
    if (!panel) panel = KQ_ModHandler::Find(this);
    KQ_ModHandler* found = panel.Get();
    PR_REQUIRE_OR(found, return nullptr, "customisation: a wheel button found no customisation panel");
    return found;
}
