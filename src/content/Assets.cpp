/*
 * Builds the game's settings and catalogues in code instead of loading them from data files. Each
 * Make function fills one object, and RegisterAssets hands these functions to the resource table
 * under the path its type names. A flag in the run's state lets RegisterAssets be called
 * repeatedly while registering only once.
 */
#include "content/Assets.h"

#include "content/audio/GameClips.h"
#include "content/prefabs/Bike.h"
#include "content/prefabs/Explosion.h"
#include "content/prefabs/Siren.h"
#include "content/prefabs/WheelModels.h"
#include "core/ContentSettings.h"
#include "core/LinkSettings.h"
#include "core/TemplateSettings.h"
#include "core/VehicleCatalogue.h"
#include "garage/KQ_Wheels.h"
#include "platform/engine/Resources.h"
#include "platform/engine/RunContext.h"
#include "platform/physics/PhysicsLayers.h"

namespace Content {

namespace {
std::shared_ptr<TemplateSettings> MakeSettings() {
    // Fields not set below keep the defaults of TemplateSettings.
    auto s = std::make_shared<TemplateSettings>();
    // Score starts at a brisk pedal, high speed is a real sprint.
    s->_minimumSpeedForGainScore = 20;
    s->_minimumSpeedForHighSpeed = 100;
    s->_minimumCollisionForGameOver = 8;
    s->_totalDistanceMoneyMP = 100;
    s->_totalNearMissMoneyMP = 10;
    s->_totalOverspeedMoneyMP = 5;
    s->_totalOppositeDirectionMP = 5;
    // This is a bit mask, not a layer number: a layer numbered 3 would give 8.
    s->trafficCarsLayer = 1 << PhysicsLayers::TrafficCar;
    s->gameplayClips = {GameClips::Get("music_ride_1"), GameClips::Get("music_ride_2")};
    s->mainMenuClips = {GameClips::Get("music_menu_1")};
    s->buttonClickAudioClip = GameClips::Get("click");
    s->nearMissAudioClip = GameClips::Get("whoosh");
    s->bombTimerAudioClip = GameClips::Get("beep");
    s->countingPointsAudioClip = GameClips::Get("coin");
    s->explosionEffect = Prefabs::Explosion();
    // Unpainted bikes are silver; the garage paints them.
    s->_defaultBodyColor = Vector4(0.78f, 0.8f, 0.84f, 1);
    s->attachableSiren = Prefabs::Siren();
    return s;
}

std::shared_ptr<VehicleCatalogue> MakeCatalogue() {
    auto c = std::make_shared<VehicleCatalogue>();
    // Four bikes from a town bike to a racer, in carousel order, and the bomb-mode bike.
    using Prefabs::Bike;
    // In each entry the third value given to Bike is repeated as the first number after it (120,
    // 140, 160, 180), so a change to one needs the same change to the other.
    c->cars = {
        Cars{Bike({"Bike_Town", Color(0.2f, 0.55f, 0.9f), 120, 6.5f, 50}), 120, 60, 60, true, 0},
        Cars{Bike({"Bike_Trail", Color(0.3f, 0.75f, 0.3f), 140, 7.5f, 55}), 140, 70, 65, false, 5000},
        Cars{Bike({"Bike_Sport", Color(0.95f, 0.55f, 0.1f), 160, 8.5f, 60}), 160, 75, 75, false, 15000},
        Cars{Bike({"Bike_Racer", Color(0.9f, 0.15f, 0.2f), 180, 9.5f, 62}), 180, 85, 85, false, 40000},
    };
    // This bike is held outside the cars list, so code that walks the list does not meet it.
    c->bombedVehicleForBombMode = Bike({"Bike_Bomb", Color(0.15f, 0.15f, 0.15f), 150, 8, 55, true});
    return c;
}

std::shared_ptr<LinkSettings> MakeLinks() {
    auto l = std::make_shared<LinkSettings>();
    l->developerId = "Pedal+Rush+Games";
    l->privacyPolicyLink = "https://pedalrush.example/privacy-policy";
    const char* games[2][5] = {{"motocanyon", "snowsled", "harbourkart", "nightdrifter", "skyglider"},
                               {"tractorvalley", "rallydunes", "busroute9", "jetski", "tinytrains"}};
    // Each link is the store prefix, the package prefix and a name from the table, placed by
    // position: list 1, slot 0 ends in "tractorvalley". The loop limits repeat the table's
    // dimensions, so they have to change together.
    for (size_t list = 0; list < 2; ++list)
        for (size_t slot = 0; slot < 5; ++slot)
            l->promoOfflineLinks[list][slot] =
                std::string(LinkSettings::StoreDetails) + "com.pedalrush." + games[list][slot];
    return l;
}

std::shared_ptr<KQ_Wheels> MakeWheels() {
    auto w = std::make_shared<KQ_Wheels>();
    // The classic spoked wheel every bike starts with is free; the others cost more and more.
    using Prefabs::WheelStyle;
    // Prices are matched to CatalogueStyles by position alone. There must be at least one price
    // for each style, since the loop below does not check the index: a sixth style needs a sixth
    // price here.
    const int32_t prices[] = {0, 2000, 3500, 5000, 8000};
    int index = 0;
    for (WheelStyle style : Prefabs::CatalogueStyles) {
        const int32_t price = prices[index++];
        // The flag is derived from the price, so the two cannot disagree: 0 gives true, 2000 gives
        // false.
        w->wheels.push_back(Wheels{Prefabs::WheelModel(style), price == 0, price});
    }
    return w;
}

// Set once the running engine's resource table has the assets.
struct AssetsRegistered {
    // Kept with the run instead of in a plain static, because it describes that run's resource
    // table and must not outlast it.
    bool done = false;
};
} // namespace

void RegisterAssets() {
    AssetsRegistered* registered = RunStateToChange<AssetsRegistered>("Content::RegisterAssets");
    // Without run state nothing is registered and no flag is set, so a later call can still do the
    // work.
    if (!registered || registered->done) return;
    registered->done = true;
    // The functions are passed, not called, so no asset is built at this point.
    Resources::Register<TemplateSettings>(TemplateSettings::ResourcePath, MakeSettings);
    Resources::Register<VehicleCatalogue>(VehicleCatalogue::ResourcePath, MakeCatalogue);
    Resources::Register<LinkSettings>(LinkSettings::ResourcePath, MakeLinks);
    Resources::Register<KQ_Wheels>(KQ_Wheels::ResourcePath, MakeWheels);
    // ContentSettings is used with its defaults as they stand, so a short lambda does in place of
    // a Make function.
    Resources::Register<ContentSettings>(ContentSettings::ResourcePath,
                                         [] { return std::make_shared<ContentSettings>(); });
}

} // namespace Content
