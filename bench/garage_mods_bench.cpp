// The garage's customisation: what showing a customised bike costs (its applier applies and
// saves everything, one commit to a store on disk), and one garage frame with the customisation
// panel open over the bike (the panel's updates and its share of the interface overlay).

#include "content/Content.h"
#include "content/garage/ModPanel.h"
#include "core/Data_Container.h"
#include "core/PrefKeys.h"
#include "core/VehicleCatalogue.h"
#include "garage/KQ_MainMenuHandler.h"
#include "garage/KQ_ModHandler.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// Both benchmarks build one of these before their timed loop, so the setup stays out of the
// figures. It joins a store on disk, an engine with no input devices, one bike per catalogue entry
// and the customisation panel.
struct Garage {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "pr-bench-mods";
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<Engine> engine;
    KQ_MainMenuHandler* garage = nullptr;
    KQ_ModHandler* panel = nullptr;

    // The leftover folder is deleted first, so settings from an interrupted run cannot leak into
    // this one. The store is made current before the engine and its content exist, so whatever
    // reads preferences during setup finds this store.
    Garage() {
        std::filesystem::remove_all(folder);
        prefs = PreferenceStore::Open(folder).store;
        PreferenceStore::SetCurrent(prefs.get());
        engine = std::make_unique<Engine>();
        engine->InstallSystem(std::make_unique<Input>(Input::Devices::None));
        engine->InstallSystem(std::make_unique<Renderer>());
        Content::Register(*engine);
        // The customisation is written before any bike is instantiated. It belongs to the first
        // catalogue entry, which the loop below also pushes first, so createdCars.front() is the
        // customised bike.
        const std::string bike = VehicleCatalogue::Instance().cars.front().playerCar.Name();
        prefs->SetInt(PrefKeys::SpeedLevel(bike), 3);
        prefs->SetInt(PrefKeys::SelectedWheel(bike), 2);
        prefs->SetInt(PrefKeys::Siren(bike), 1);
        engine->BeginBatch();
        GameObject::Create("Data")->AddComponent<Data_Container>();
        garage = GameObject::Create("Garage")->AddComponent<KQ_MainMenuHandler>();
        for (const Cars& car : VehicleCatalogue::Instance().cars) {
            GameObject* b = engine->Instantiate(car.playerCar);
            // Kinematic, so gravity does not pull the bikes down while frames are stepped.
            b->GetComponent<Rigidbody>()->isKinematic = true;
            garage->createdCars.push_back(b);
        }
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>()->Stretch();
        GameObject* place = GameObject::Create("modCarPanel", &canvas->transform);
        place->AddComponent<RectTransform>()->SetAnchored({1, 0.5f}, {330, 470}, {-185, -20});
        panel = ModPanel::Build(&place->transform);
        engine->EndBatch();
        garage->SpawnCar();
        panel->ChooseClassNamed("colorClass");
        engine->Step(1.f / 60);
    }
    ~Garage() {
        // The engine goes first, while its components can still reach a current store. The pointer
        // is then cleared before the store it refers to is freed, and the folder goes last, once
        // the store is closed.
        engine.reset();
        PreferenceStore::SetCurrent(nullptr);
        prefs.reset();
        std::filesystem::remove_all(folder);
    }
};

void BM_CustomisedBikeShown(benchmark::State& state) {
    Garage g;
    GameObject* bike = g.garage->createdCars.front().Get();
    for (auto _ : state) {
        // Each iteration times a full off and on, so the cost of hiding the bike is in the figure
        // too. No frame is stepped between them.
        bike->SetActive(false);
        bike->SetActive(true);
    }
}
BENCHMARK(BM_CustomisedBikeShown)->Unit(benchmark::kMicrosecond);

void BM_GarageFrameWithModPanel(benchmark::State& state) {
    Garage g;
    for (auto _ : state)
        g.engine->Step(1.f / 60);
}
BENCHMARK(BM_GarageFrameWithModPanel)->Unit(benchmark::kMicrosecond);

} // namespace
