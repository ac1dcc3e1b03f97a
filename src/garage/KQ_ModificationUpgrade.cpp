/*
 * Sells one kind of upgrade for the vehicle on display. Progress is read from the applier's levels
 * and purchase flags, not from the store as the paint and wheel buttons do. A purchase runs in a
 * fixed order: Target() finds the applier, NextStep() works out what to save and which panel
 * operation applies it, SpendCoins() takes the coins and saves the step, and then the operation
 * changes the vehicle. Refresh() repeats the check for a full upgrade each frame to keep the price
 * tag current.
 */
#include "garage/KQ_ModificationUpgrade.h"

#include "core/Data_Container.h"
#include "core/PrefKeys.h"
#include "garage/KQ_ModApplier.h"
#include "garage/KQ_ModHandler.h"
#include "garage/PriceTag.h"
#include "platform/log/Check.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreTransaction.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <optional>
#include <string>

PR_DESCRIBE(KQ_ModificationUpgrade) {
    type.Operation("OnClick", &KQ_ModificationUpgrade::OnClick);
    type.Operation("BuyUpgrade", &KQ_ModificationUpgrade::BuyUpgrade);
    // These names must keep the order of UpgradeClass, whose values they stand for.
    type.Property("upgradeClass", &KQ_ModificationUpgrade::upgradeClass,
                  {"Speed", "Handling", "Brake", "Siren", "NOS", "Turbo"});
    type.Property("upgradePrice", &KQ_ModificationUpgrade::upgradePrice);
    type.Property("fullyUpgraded", &KQ_ModificationUpgrade::fullyUpgraded);
}

void KQ_ModificationUpgrade::Awake() {
    priceImage = PriceTag::ImageAbove(priceLabel.Get(), gameObject);
}

void KQ_ModificationUpgrade::OnEnable() {
    applier = KQ_ModHandler::ActiveApplier();
}

// Keeps the applier while it stays active; once that vehicle is switched off, the one now on
// display replaces it. The result may be null.
KQ_ModApplier* KQ_ModificationUpgrade::Target() {
    KQ_ModApplier* on = applier.Get();
    if (on && on->IsActiveAndEnabled()) return on;
    KQ_ModHandler* handler = Panel();
    applier = on = handler ? handler->Applier() : KQ_ModHandler::ActiveApplier();
    return on;
}

bool KQ_ModificationUpgrade::FullyUpgraded(const KQ_ModApplier& on) const {
    switch (upgradeClass) {
    case UpgradeClass::Speed:
        return on.speedLevel() >= KQ_ModApplier::FullLevel;
    case UpgradeClass::Handling:
        return on.handlingLevel() >= KQ_ModApplier::FullLevel;
    case UpgradeClass::Brake:
        return on.brakeLevel() >= KQ_ModApplier::FullLevel;
    case UpgradeClass::Siren:
        return on.isSirenPurchased;
    case UpgradeClass::NOS:
        return on.isNOSPurchased;
    case UpgradeClass::Turbo:
        return on.isTurboPurchased;
    }
    // A value outside the enum counts as full, so it is not put up for sale; NextStep() likewise
    // has no step for it.
    return true;
}

void KQ_ModificationUpgrade::OnClick() {
    KQ_ModApplier* on = Target();
    if (!on) return;
    fullyUpgraded = FullyUpgraded(*on);
    // Must come before the purchase below: buying sets fullyUpgraded through Refresh(), so in the
    // other order a newly bought siren would be toggled a second time by this block.
    if (fullyUpgraded && IsExtra()) {
        KQ_ModHandler* handler = Panel();
        if (!handler) return;
        if (upgradeClass == UpgradeClass::Siren) handler->UpgradeSiren();
        if (upgradeClass == UpgradeClass::NOS) handler->UpgradeNOS();
        if (upgradeClass == UpgradeClass::Turbo) handler->UpgradeTurbo();
    }
    if (!fullyUpgraded && PreferenceStore::Current().GetInt(PrefKeys::Currency, 0) >= upgradePrice)
        BuyUpgrade();
}

namespace {

// What buying the next step of a kind saves, and the panel's operation that then applies it.
struct Step {
    std::string key;
    // The new level for a stat, or 1 for an extra.
    int32_t value;
    void (KQ_ModHandler::*upgrade)();
};

// The next step, or none when the kind is fully upgraded: a stat stops at level 5, an extra is
// bought once.
std::optional<Step> NextStep(UpgradeClass kind, const KQ_ModApplier& on) {
    const std::string& name = on.VehicleName();
    auto level = [](const std::string& key, int32_t now,
                    void (KQ_ModHandler::*upgrade)()) -> std::optional<Step> {
        // Same as now >= FullLevel: with a full level of 5, level 4 gives a step that saves 5, and
        // level 5 gives none.
        if (now > KQ_ModApplier::FullLevel - 1) return std::nullopt;
        return Step{key, now + 1, upgrade};
    };
    auto extra = [](const std::string& key, bool bought,
                    void (KQ_ModHandler::*upgrade)()) -> std::optional<Step> {
        if (bought) return std::nullopt;
        return Step{key, 1, upgrade};
    };
    switch (kind) {
    case UpgradeClass::Speed:
        return level(PrefKeys::SpeedLevel(name), on.speedLevel(), &KQ_ModHandler::UpgradeSpeed);
    case UpgradeClass::Handling:
        return level(PrefKeys::HandlingLevel(name), on.handlingLevel(), &KQ_ModHandler::UpgradeHandling);
    case UpgradeClass::Brake:
        return level(PrefKeys::BrakeLevel(name), on.brakeLevel(), &KQ_ModHandler::UpgradeBrake);
    case UpgradeClass::Siren:
        return extra(PrefKeys::Siren(name), on.isSirenPurchased, &KQ_ModHandler::UpgradeSiren);
    case UpgradeClass::NOS:
        return extra(PrefKeys::NOS(name), on.isNOSPurchased, &KQ_ModHandler::UpgradeNOS);
    case UpgradeClass::Turbo:
        return extra(PrefKeys::Turbo(name), on.isTurboPurchased, &KQ_ModHandler::UpgradeTurbo);
    }
    return std::nullopt;
}

} // namespace

// Can be called without OnClick(), so NextStep() does its own limit check. The key and value come
// from Target(), while the operation acts on the panel's Applier(), so both must be the same
// vehicle. A stat's operation adds one to the level it finds, which matches the saved value only
// if that level has not moved in between. A negative price is charged as 0, and a refused payment
// leaves the vehicle unchanged.
void KQ_ModificationUpgrade::BuyUpgrade() {
    KQ_ModApplier* on = Target();
    if (!on) return;
    KQ_ModHandler* handler = Panel();
    if (!handler) return;
    const std::optional<Step> step = NextStep(upgradeClass, *on);
    if (!step) return;
    Data_Container* data = Data_Container::Instance();
    PR_REQUIRE(data, "customisation: there is no Data_Container to pay with");
    // The coins and the step are saved together; the vehicle then takes it.
    if (!data->SpendCoins(std::max(upgradePrice, 0),
                          [&](StoreTransaction& t) { t.SetInt(step->key, step->value); }))
        return;
    (handler->*step->upgrade)();
    Refresh();
}

void KQ_ModificationUpgrade::Update() {
    Refresh();
}

void KQ_ModificationUpgrade::Refresh() {
    KQ_ModApplier* on = Target();
    if (!on) return;
    fullyUpgraded = FullyUpgraded(*on);
    PriceTag::Show(priceLabel.Get(), priceImage.Get(), fullyUpgraded, upgradePrice, "UPGRADED");
}

KQ_ModHandler* KQ_ModificationUpgrade::Panel() {
    if (!panel) panel = KQ_ModHandler::Find(this);
    KQ_ModHandler* found = panel.Get();
    PR_REQUIRE_OR(found, return nullptr, "customisation: an upgrade button found no customisation panel");
    return found;
}
