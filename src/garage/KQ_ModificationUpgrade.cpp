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
#include <string>

PR_DESCRIBE(KQ_ModificationUpgrade) {
    type.Operation("OnClick", &KQ_ModificationUpgrade::OnClick);
    type.Operation("BuyUpgrade", &KQ_ModificationUpgrade::BuyUpgrade);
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
    return true;
}

void KQ_ModificationUpgrade::OnClick() {
    KQ_ModApplier* on = Target();
    if (!on) return;
    fullyUpgraded = FullyUpgraded(*on);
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

void KQ_ModificationUpgrade::BuyUpgrade() {
    KQ_ModApplier* on = Target();
    if (!on) return;
    KQ_ModHandler* handler = Panel();
    if (!handler) return;
    const std::string& name = on->VehicleName();
    // What the purchase saves: the next level, or the extra bought.
    std::string key;
    int32_t value = 1;
    void (KQ_ModHandler::*upgrade)() = nullptr;
    switch (upgradeClass) {
    case UpgradeClass::Speed:
        if (on->speedLevel() > KQ_ModApplier::FullLevel - 1) return;
        key = PrefKeys::SpeedLevel(name), value = on->speedLevel() + 1,
        upgrade = &KQ_ModHandler::UpgradeSpeed;
        break;
    case UpgradeClass::Handling:
        if (on->handlingLevel() > KQ_ModApplier::FullLevel - 1) return;
        key = PrefKeys::HandlingLevel(name), value = on->handlingLevel() + 1;
        upgrade = &KQ_ModHandler::UpgradeHandling;
        break;
    case UpgradeClass::Brake:
        if (on->brakeLevel() > KQ_ModApplier::FullLevel - 1) return;
        key = PrefKeys::BrakeLevel(name), value = on->brakeLevel() + 1,
        upgrade = &KQ_ModHandler::UpgradeBrake;
        break;
    case UpgradeClass::Siren:
        if (on->isSirenPurchased) return;
        key = PrefKeys::Siren(name), upgrade = &KQ_ModHandler::UpgradeSiren;
        break;
    case UpgradeClass::NOS:
        if (on->isNOSPurchased) return;
        key = PrefKeys::NOS(name), upgrade = &KQ_ModHandler::UpgradeNOS;
        break;
    case UpgradeClass::Turbo:
        if (on->isTurboPurchased) return;
        key = PrefKeys::Turbo(name), upgrade = &KQ_ModHandler::UpgradeTurbo;
        break;
    }
    if (!upgrade) return;
    Data_Container* data = Data_Container::Instance();
    PR_REQUIRE(data, "customisation: there is no Data_Container to pay with");
    // The coins and the upgrade are saved together; the vehicle then takes it.
    if (!data->SpendCoins(std::max(upgradePrice, 0), [&](StoreTransaction& t) { t.SetInt(key, value); }))
        return;
    (handler->*upgrade)();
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
