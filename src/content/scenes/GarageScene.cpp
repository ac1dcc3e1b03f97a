// The garage: the 3D set (room, street, showcase bike), one carousel bike per entry of the
// vehicle list standing on the turntable, the garage handler with its ears, the interface and
// the run's sound manager.

#include "content/garage/GarageBackdrop.h"
#include "content/garage/GarageMenus.h"
#include "content/garage/PromoPanels.h"
#include "content/prefabs/PlayerSettingsObject.h"
#include "content/prefabs/SoundManagerObject.h"
#include "content/scenes/Scenes.h"
#include "core/Data_Container.h"
#include "core/VehicleCatalogue.h"
#include "garage/KQ_MainMenuHandler.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/log/Check.h"

#include <algorithm>

namespace Scenes {

namespace {

// How full the stat bars are for the fastest, best-handling and best-braking bikes one can
// build: the bars compare the bikes of the list with each other.
constexpr float TopSpeed = 200, TopHandling = 100, TopBraking = 100;

float Share(float value, float top) {
    return std::clamp(value / top, 0.f, 1.f);
}

void BuildCarousel(KQ_MainMenuHandler& garage, Transform* stand) {
    const std::vector<Cars>& cars = VehicleCatalogue::Instance().cars;
    for (size_t i = 0; i < cars.size(); ++i) {
        const Cars& entry = cars[i];
        PR_REQUIRE_OR(entry.playerCar, continue, "garage: vehicle ", i, " of the list has no template");
        GameObject* bike = Engine::Current().Instantiate(entry.playerCar, stand);
        // The object's name is the bike's ownership key: the template's name, never changed.
        bike->SetName(entry.playerCar.Name());
        bike->transform.SetLocalPosition({0, 0, 0});
        bike->transform.SetLocalRotation(Math::Euler(0, 20, 0));
        GarageSet::MakeShowpiece(bike);
        garage.createdCars.push_back(bike);
        garage.race.push_back(Share(entry.maxSpeed, TopSpeed));
        garage.handling.push_back(Share(entry.maxHandling, TopHandling));
        garage.brake.push_back(Share(entry.maxBraking, TopBraking));
    }
}

} // namespace

void BuildGarage() {
    GarageSet::Parts set = GarageSet::Build();

    GameObject* handlerObject = GameObject::Create("GarageHandler");
    // The garage's ears: the sound switch turns them off and on.
    handlerObject->AddComponent<AudioListener>();
    auto* garage = handlerObject->AddComponent<KQ_MainMenuHandler>();
    garage->city = set.city;
    garage->Garage = set.room;
    garage->bike = set.showcase;
    BuildCarousel(*garage, set.carousel);

    // The run's sound manager and data container, unless an earlier scene brought them (a run
    // may start in the garage); the menus read the sound manager's state.
    Prefabs::SoundManagerObject();
    Prefabs::PlayerSettingsObject();
    GameObject::Create("Data_Container")->AddComponent<Data_Container>()->dontDestroyOnLoad = true;
    // The cross-promotion's downloads start with the first garage and serve the rides too.
    PromoPanels::EnsureServices();
    GarageMenus::Build(*garage);
}

} // namespace Scenes
