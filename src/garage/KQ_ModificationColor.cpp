/*
 * Offers one paint colour for the vehicle on display. Refresh() runs each frame and again when a
 * click arrives, reading ownership from the preference store under a key built from the vehicle
 * and colour names, so one button can be owned for this vehicle and for sale for the next.
 * OnClick() then either buys through the panel's BuyProperty() or paints through
 * ChangeChassisColor(). The panel supplies the vehicle, so without a panel or an applier nothing
 * is bought or painted.
 */
#include "garage/KQ_ModificationColor.h"

#include "core/PrefKeys.h"
#include "garage/KQ_ModApplier.h"
#include "garage/KQ_ModHandler.h"
#include "garage/PriceTag.h"
#include "platform/log/Check.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <array>

PR_DESCRIBE(KQ_ModificationColor) {
    type.Operation("OnClick", &KQ_ModificationColor::OnClick);
    type.Operation("BuyColor", &KQ_ModificationColor::BuyColor);
    type.Property("pickedColor", &KQ_ModificationColor::_pickedColor,
                  {"Orange", "Red", "Green", "Blue", "Yellow", "Black", "White", "Cyan", "Magenta", "Pink"});
    type.Property("colorPrice", &KQ_ModificationColor::colorPrice);
    type.Property("unlocked", &KQ_ModificationColor::unlocked);
}

namespace {

// Rows are found by the enum's value, so the table, pickedColor and the property's name list must
// share one order: Blue is 3 and reads Paints[3]. The name is also part of the ownership key, so
// changing it would orphan purchases already saved.
struct Paint {
    const char* name;
    Vector4 colour;
};

// Orange is pure red plus half of pure green, alpha included.
const std::array<Paint, KQ_ModificationColor::ColourCount> Paints{{
    {"Orange", {1.f, 0.5f, 0.f, 1.5f}},
    {"Red", {1.f, 0.f, 0.f, 1.f}},
    {"Green", {0.f, 1.f, 0.f, 1.f}},
    {"Blue", {0.f, 0.f, 1.f, 1.f}},
    {"Yellow", {1.f, 235.f / 255.f, 4.f / 255.f, 1.f}},
    {"Black", {0.f, 0.f, 0.f, 1.f}},
    {"White", {1.f, 1.f, 1.f, 1.f}},
    {"Cyan", {0.f, 1.f, 1.f, 1.f}},
    {"Magenta", {1.f, 0.f, 1.f, 1.f}},
    {"Pink", {1.f, 0.f, 0.5f, 1.f}},
}};

const Paint* PaintOf(pickedColor colour) {
    const int index = static_cast<int>(colour);
    PR_REQUIRE_OR(index >= 0 && index < KQ_ModificationColor::ColourCount, return nullptr,
                  "customisation: paint ", index, " is not one of the ", KQ_ModificationColor::ColourCount,
                  " colours");
    return &Paints[static_cast<size_t>(index)];
}

} // namespace

const Vector4* KQ_ModificationColor::ColourOf(pickedColor colour) {
    const Paint* paint = PaintOf(colour);
    return paint ? &paint->colour : nullptr;
}

std::string KQ_ModificationColor::NameOf(pickedColor colour) {
    const Paint* paint = PaintOf(colour);
    return paint ? paint->name : std::string();
}

std::string KQ_ModificationColor::OwnershipKey() {
    KQ_ModHandler* handler = Panel();
    const KQ_ModApplier* applier = handler ? handler->Applier() : nullptr;
    const std::string name = NameOf(_pickedColor);
    if (!applier || name.empty()) return {};
    return PrefKeys::OwnedColor(applier->VehicleName(), name);
}

void KQ_ModificationColor::Start() {
    priceLabel = gameObject->GetComponentInChildren<Text>(true);
    priceImage = PriceTag::ImageAbove(priceLabel.Get(), gameObject);
}

void KQ_ModificationColor::OnClick() {
    // unlocked may still describe the previous vehicle, so it is read again before choosing
    // between buying and painting.
    Refresh();
    if (!unlocked) {
        BuyColor();
        return;
    }
    const Vector4* colour = ColourOf(_pickedColor);
    KQ_ModHandler* handler = Panel();
    if (colour && handler) handler->ChangeChassisColor(*colour);
}

void KQ_ModificationColor::BuyColor() {
    const std::string key = OwnershipKey();
    if (key.empty()) return;
    KQ_ModHandler* handler = Panel();
    if (!handler) return;
    // An early way out when coins are short, such as 299 against a price of 300; BuyProperty()
    // still decides for itself when paying.
    if (PreferenceStore::Current().GetInt(PrefKeys::Currency, 0) < colorPrice) return;
    if (handler->BuyProperty(colorPrice, key)) Refresh();
}

void KQ_ModificationColor::Update() {
    Refresh();
}

void KQ_ModificationColor::Refresh() {
    const std::string key = OwnershipKey();
    // With no vehicle shown, unlocked and the price tag keep their last state.
    if (key.empty()) return;
    PreferenceStore& prefs = PreferenceStore::Current();
    // A free colour is owned at once (and again for each vehicle shown).
    if (colorPrice <= 0 && prefs.GetInt(key, 0) != 1) prefs.SetInt(key, 1);
    unlocked = prefs.GetInt(key, 0) == 1;
    PriceTag::Show(priceLabel.Get(), priceImage.Get(), unlocked, colorPrice, "UNLOCKED");
}

KQ_ModHandler* KQ_ModificationColor::Panel() {
    // Searched for again whenever the kept reference is empty, so a failed search is retried on
    // the next call.
    if (!panel) panel = KQ_ModHandler::Find(this);
    KQ_ModHandler* found = panel.Get();
    PR_REQUIRE_OR(found, return nullptr, "customisation: a paint button found no customisation panel");
    return found;
}
