/*
 * Builds the customisation panel under a given parent and wires it to a KQ_ModHandler placed on
 * that same object. Build makes the three tab buttons with their hidden contents, then fills each
 * content: paints, wheels and upgrades, where every item is a button bound to the OnClick of its
 * own modification component. The handler's fields receive the tabs, level labels and stat bars as
 * they are created, and the later steps read the tabs back from those fields, so the order inside
 * Build matters.
 */
#include "content/garage/ModPanel.h"

#include "content/hud/HudIcons.h"
#include "content/hud/UiParts.h"
#include "content/prefabs/WheelModels.h"
#include "garage/KQ_ModHandler.h"
#include "garage/KQ_ModificationColor.h"
#include "garage/KQ_ModificationUpgrade.h"
#include "garage/KQ_ModificationWheel.h"
#include "garage/KQ_Wheels.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Check.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <array>
#include <string>

namespace ModPanel {

using namespace UiParts;

namespace {

const Vector4 Plate{0, 0, 0, 0.65f};
const Vector4 ButtonOrange{0.93f, 0.5f, 0.12f, 1};
const Vector4 Track{0, 0, 0, 0.5f};
const Vector4 FullFill{1, 1, 1, 0.25f};

// Prices of the ten paints, in pickedColor order (white and black come cheapest).
constexpr std::array<int32_t, KQ_ModificationColor::ColourCount> PaintPrices{1000, 750, 750,  750,  1000,
                                                                             500,  0,   1250, 1250, 1500};

// The focused control shows at full brightness over the others' slight shade.
void Focusable(Selectable* control) {
    control->colors.normal = Vector4(0.84f, 0.84f, 0.84f, 1);
    control->colors.highlighted = Vector4(1.f);
}

// A dark strip along the bottom of a button with a coin and the price on it. The price label is
// the strip's first text and its coin the image nearest above it, as the buttons look them up.
Text* PriceStrip(Transform* button, const Vector2& size, int fontSize, const Vector4& plate = Plate) {
    // Half its height above the button's bottom edge, so the strip sits flush with that edge.
    Image* strip = Panel(button, "PriceStrip", {0.5f, 0}, size, {0, size.y / 2}, plate);
    strip->raycastTarget = false;
    // Leaves 4 units above and below the coin, up to a size of 16: a strip 20 high gets a coin of
    // 12, one 32 high gets 16.
    const float coinSize = std::min(size.y - 8, 16.f);
    Image* coin =
        Panel(&strip->gameObject->transform, "Coin", {0, 0.5f}, {coinSize, coinSize}, {size.y / 2, 0}, Gold);
    coin->sprite = HudIcons::Disc();
    coin->raycastTarget = false;
    // The coin takes a square as wide as the strip is high, and the label gets the rest. For a 56
    // x 20 strip the coin is centred at 10 and the label is 36 wide; its offset from the coin, 10
    // + 18 = 28, puts it from 20 to 56.
    const float width = size.x - size.y;
    Text* price = Label(&coin->gameObject->transform, "PriceLabel", "", {0.5f, 0.5f}, {width, size.y},
                        {size.y / 2 + width / 2, 0}, fontSize, TextAnchor::MiddleCenter, White, true);
    // Lets a long price shrink, down to size 8, to stay inside the narrow label.
    price->bestFit = true;
    price->bestFitMinSize = 8;
    price->bestFitMaxSize = fontSize;
    return price;
}

// A tab's content: its buttons go in the returned element, a back button closes the tab.
GameObject* TabContent(Transform* card, const char* name, KQ_ModHandler* handler) {
    // The three contents share this one place: 250 high and centred 215 below the card's top, they
    // start at 90, just under the tab buttons, which end at 86.
    GameObject* tab = Element(card, name, {0.5f, 1}, {310, 250}, {0, -215});
    Button* back =
        TextButton(&tab->transform, "BackButton", "BACK", {0.5f, 0}, {120, 34}, {0, 17}, ButtonGrey, 18);
    back->BindOperation(handler, "ChooseClass", {std::string()});
    back->BindOperation(handler, "CheckButtonColors", {std::string()});
    Focusable(back);
    // Hidden as built, since the contents overlap; the tab buttons choose which one shows.
    tab->SetActive(false);
    return tab;
}

void PaintTab(GameObject* tab) {
    for (int i = 0; i < KQ_ModificationColor::ColourCount; ++i) {
        const auto colour = static_cast<pickedColor>(i);
        // The result is dereferenced directly, so ColourOf must know every value below
        // ColourCount.
        const Vector4 paint = *KQ_ModificationColor::ColourOf(colour);
        // Five swatches to a row, 62 apart. Index 7 is column 2 of the second row: x = -124 + 2 *
        // 62 = 0, y = -10.
        const Vector2 at{-124.f + 62.f * static_cast<float>(i % 5), i < 5 ? 70.f : -10.f};
        Image* swatch = Panel(&tab->transform, KQ_ModificationColor::NameOf(colour) + "Paint", Vector2(0.5f),
                              {56, 72}, at, Vector4(paint.x, paint.y, paint.z, 1));
        auto* button = swatch->gameObject->AddComponent<Button>();
        Focusable(button);
        auto* mod = swatch->gameObject->AddComponent<KQ_ModificationColor>();
        mod->_pickedColor = colour;
        // The table is indexed by the enum's value, so its order must follow pickedColor. If
        // ColourCount grows without a new entry, the missing price is zero.
        mod->colorPrice = PaintPrices[static_cast<size_t>(i)];
        PriceStrip(&swatch->gameObject->transform, {56, 20}, 12);
        button->BindOperation(mod, "OnClick");
    }
}

void WheelTab(GameObject* tab) {
    const int32_t count = KQ_Wheels::Instance().Count();
    PR_REQUIRE(count > 0, "garage: the wheel catalogue is empty; the wheels tab offers nothing");
    // The tab has room for two rows of three, so wheels from index 6 on get no button. With a
    // count of zero the loop builds nothing.
    const int32_t shown = std::min<int32_t>(count, 6);
    for (int32_t i = 0; i < shown; ++i) {
        const bool top = i < 3;
        const int32_t inRow = top ? std::min<int32_t>(shown, 3) : shown - 3;
        const int32_t column = top ? i : i - 3;
        // Centres each row on its own number of wheels. With five wheels the top row stands at
        // -102, 0 and 102, and the two below it at -51 and 51.
        const float x = (static_cast<float>(column) - (static_cast<float>(inRow) - 1) / 2) * 102.f;
        Image* back = Panel(&tab->transform, "Wheel" + std::to_string(i), Vector2(0.5f), {96, 96},
                            {x, top ? 62.f : -40.f}, ButtonGrey);
        auto* button = back->gameObject->AddComponent<Button>();
        Focusable(button);
        auto* mod = back->gameObject->AddComponent<KQ_ModificationWheel>();
        mod->wheelIndex = i;
        Transform* t = &back->gameObject->transform;
        // Added before the name label, so the price is the first text under this button.
        PriceStrip(t, {96, 22}, 13);
        // The wheel: a dark tyre round a rim of the style's colour.
        const bool known = i < static_cast<int32_t>(std::size(Prefabs::CatalogueStyles));
        const Color rim = known ? Prefabs::WheelStyleColour(Prefabs::CatalogueStyles[i]) : Color::Grey();
        Image* tyre = Panel(t, "Tyre", {0.5f, 1}, {44, 44}, {0, -28}, Vector4(0.06f, 0.06f, 0.07f, 1));
        tyre->sprite = HudIcons::Disc();
        tyre->raycastTarget = false;
        Image* hub = Panel(&tyre->gameObject->transform, "Rim", Vector2(0.5f), {30, 30}, Vector2(0.f),
                           Vector4(rim.r, rim.g, rim.b, 1));
        hub->sprite = HudIcons::Disc();
        hub->raycastTarget = false;
        const std::string name = known ? Prefabs::WheelStyleName(Prefabs::CatalogueStyles[i]) : "WHEEL";
        // The parts stack without touching in the 96 units of height: strip from 0 to 22, name
        // from 24 to 42, tyre from 46 to 90.
        Label(t, "Name", name, {0.5f, 0}, {92, 18}, {0, 33}, 12, TextAnchor::MiddleCenter, White, true);
        button->BindOperation(mod, "OnClick");
    }
}

void UpgradeTab(GameObject* tab, KQ_ModHandler* handler) {
    struct Row {
        const char* name;
        const char* caption;
        UpgradeClass kind;
        int32_t price;
        // Points to the handler's field that receives this row's level label, so one loop can fill
        // six different fields.
        Ref<Text> KQ_ModHandler::*level;
    };
    const Row rows[] = {
        {"Speed", "SPEED", UpgradeClass::Speed, 500, &KQ_ModHandler::speedUpgradeLevel},
        {"Handling", "HANDLING", UpgradeClass::Handling, 400, &KQ_ModHandler::handlingUpgradeLevel},
        {"Brake", "BRAKES", UpgradeClass::Brake, 400, &KQ_ModHandler::brakeUpgradeLevel},
        {"Siren", "SIREN", UpgradeClass::Siren, 2500, &KQ_ModHandler::sirenUpgradeLevel},
        {"NOS", "NITRO", UpgradeClass::NOS, 3000, &KQ_ModHandler::nosUpgradeLevel},
        {"Turbo", "TURBO", UpgradeClass::Turbo, 4000, &KQ_ModHandler::turboUpgradeLevel},
    };
    // Six rows, 35 apart, run from 105 down to -70. The last one ends at -86, and the back button
    // starts at -91, so a seventh row would need a new layout.
    float y = 105;
    for (const Row& row : rows) {
        const std::string name = row.name;
        Transform* t = &tab->transform;
        Label(t, name + "Caption", row.caption, {0, 0.5f}, {110, 32}, {62, y}, 16, TextAnchor::MiddleLeft,
              White, true);
        // Relies on the enum placing Speed, Handling and Brake before Siren. Those three show a
        // level out of five; the others start as OFF.
        const bool stat = row.kind < UpgradeClass::Siren;
        handler->*row.level = Label(t, name + "Level", stat ? "0" : "OFF", {0, 0.5f}, {40, 32}, {140, y}, 16,
                                    TextAnchor::MiddleRight, Gold, true);
        if (stat) Label(t, name + "Of", "/5", {0, 0.5f}, {28, 32}, {175, y}, 14, TextAnchor::MiddleLeft);
        Image* back = Panel(t, name + "Upgrade", {1, 0.5f}, {112, 32}, {-60, y}, ButtonOrange);
        auto* button = back->gameObject->AddComponent<Button>();
        Focusable(button);
        auto* mod = back->gameObject->AddComponent<KQ_ModificationUpgrade>();
        mod->upgradeClass = row.kind;
        mod->upgradePrice = row.price;
        // The strip covers the whole button here, so its plate is much fainter than the usual one
        // and the orange stays visible.
        mod->priceLabel = PriceStrip(&back->gameObject->transform, {112, 32}, 15, Vector4(0, 0, 0, 0.2f));
        button->BindOperation(mod, "OnClick");
        y -= 35;
    }
}

Slider* Bar(Transform* track, const char* name, const Vector4& colour) {
    GameObject* o = GameObject::Create(name, track);
    o->AddComponent<RectTransform>()->Stretch();
    auto* slider = o->AddComponent<Slider>();
    slider->interactable = false; // a display: focus passes it by
    slider->navigable = false;
    GameObject* area = GameObject::Create("Fill Area", &o->transform);
    area->AddComponent<RectTransform>()->Stretch();
    Image* fill = Backdrop(&area->transform, "Fill", colour);
    fill->raycastTarget = false;
    // The slider shows its value through this rectangle, which lies inside the stretched area and
    // so spans the whole track.
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->SetValueWithoutNotify(0);
    return slider;
}

void StatBars(Transform* card, KQ_ModHandler* handler) {
    struct Row {
        const char* name;
        const char* caption;
        Ref<Slider> KQ_ModHandler::*bar;
        Ref<Slider> KQ_ModHandler::*full;
    };
    const Row rows[] = {
        {"Speed", "SPEED", &KQ_ModHandler::speedBar, &KQ_ModHandler::maxSpeedBar},
        {"Handling", "HANDLING", &KQ_ModHandler::handlingBar, &KQ_ModHandler::maxHandlingBar},
        {"Brake", "BRAKES", &KQ_ModHandler::brakeBar, &KQ_ModHandler::maxBrakeBar},
    };
    float y = 96;
    for (const Row& row : rows) {
        const std::string name = row.name;
        Label(card, name + "StatCaption", row.caption, {0, 0}, {100, 24}, {64, y}, 15,
              TextAnchor::MiddleLeft);
        // Spans 120 to 310 from the card's left edge, clear of the caption, which ends at 114.
        Image* track = Panel(card, name + "Stat", {0, 0}, {190, 12}, {215, y}, Track);
        track->raycastTarget = false;
        // What five upgrades reach, faintly, under what the bike has now.
        handler->*row.full = Bar(&track->gameObject->transform, "Full", FullFill);
        // Must be created after the faint bar: later children are drawn on top, and both cover the
        // same track.
        handler->*row.bar = Bar(&track->gameObject->transform, "Now", ButtonBlue);
        y -= 30;
    }
}

} // namespace

KQ_ModHandler* Build(Transform* parent) {
    // Without a parent nothing is built and the caller gets null.
    PR_REQUIRE_OR(parent, return nullptr, "garage: the customisation panel was given nowhere to go");
    GameObject* root = parent->gameObject;
    auto* handler = root->AddComponent<KQ_ModHandler>();
    // Comes first so that everything added afterwards is drawn over it.
    Backdrop(parent, "Card", Card);
    Label(parent, "Title", "CUSTOMISE", {0.5f, 1}, {310, 36}, {0, -24}, 22, TextAnchor::MiddleCenter, White,
          true);

    struct Tab {
        const char* name;
        const char* caption;
        const char* content;
        // The two strings, content and buttonField, go to the handler's operations as arguments
        // and spell the names of the fields set through the member pointers below. Keep string and
        // field in step when renaming either.
        const char* buttonField;
        float x;
        Ref<GameObject> KQ_ModHandler::*contentField;
        Ref<Button> KQ_ModHandler::*button;
    };
    const Tab tabs[] = {
        {"PaintTab", "PAINT", "colorClass", "bodyPaintButton", -105, &KQ_ModHandler::colorClass,
         &KQ_ModHandler::bodyPaintButton},
        {"WheelsTab", "WHEELS", "wheelClass", "rimButton", 0, &KQ_ModHandler::wheelClass,
         &KQ_ModHandler::rimButton},
        {"UpgradesTab", "UPGRADES", "upgradesClass", "upgradeButton", 105, &KQ_ModHandler::upgradesClass,
         &KQ_ModHandler::upgradeButton},
    };
    for (const Tab& tab : tabs) {
        Button* button =
            TextButton(parent, tab.name, tab.caption, {0.5f, 1}, {100, 40}, {tab.x, -66}, ButtonGrey, 16);
        button->BindOperation(handler, "ChooseClass", {std::string(tab.content)});
        button->BindOperation(handler, "CheckButtonColors", {std::string(tab.buttonField)});
        Focusable(button);
        handler->*tab.button = button;
        handler->*tab.contentField = TabContent(parent, tab.content, handler);
    }
    // These calls read the contents from the handler, so they must follow the loop that stores
    // them there.
    PaintTab(handler->colorClass.Get());
    WheelTab(handler->wheelClass.Get());
    UpgradeTab(handler->upgradesClass.Get(), handler);
    StatBars(parent, handler);
    return handler;
}

} // namespace ModPanel
