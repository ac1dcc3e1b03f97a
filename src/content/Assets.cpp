#include "content/Assets.h"

#include "core/TemplateSettings.h"
#include "core/VehicleCatalogue.h"
#include "platform/engine/Resources.h"

namespace Content {

namespace {
std::shared_ptr<TemplateSettings> MakeSettings() {
    auto s = std::make_shared<TemplateSettings>();
    // Score starts at a brisk pedal, high speed is a real sprint.
    s->_minimumSpeedForGainScore = 20;
    s->_minimumSpeedForHighSpeed = 100;
    s->_minimumCollisionForGameOver = 8;
    s->_totalDistanceMoneyMP = 100;
    s->_totalNearMissMoneyMP = 10;
    s->_totalOverspeedMoneyMP = 5;
    s->_totalOppositeDirectionMP = 5;
    s->trafficCarsLayer = 1 << 8;
    return s;
}

std::shared_ptr<VehicleCatalogue> MakeCatalogue() {
    auto c = std::make_shared<VehicleCatalogue>();
    // The ride work fills in the bike templates; the prices and stat maxima are the garage's.
    c->cars = {
        Cars{Prefab(), 120, 60, 60, true, 0},
        Cars{Prefab(), 140, 70, 65, false, 5000},
        Cars{Prefab(), 160, 75, 75, false, 15000},
        Cars{Prefab(), 180, 85, 85, false, 40000},
    };
    return c;
}
} // namespace

void RegisterAssets() {
    static bool done = false;
    if (done) return;
    done = true;
    Resources::Register<TemplateSettings>(TemplateSettings::ResourcePath, MakeSettings);
    Resources::Register<VehicleCatalogue>(VehicleCatalogue::ResourcePath, MakeCatalogue);
}

} // namespace Content
