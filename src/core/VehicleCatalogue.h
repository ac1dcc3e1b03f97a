#pragma once
// The read-only list of player vehicles, in garage carousel order, plus the bomb-mode vehicle.

#include "platform/engine/Prefab.h"

#include <cstdint>
#include <memory>
#include <vector>

struct Cars {
    Prefab playerCar;
    float maxSpeed = 0;
    float maxHandling = 0;
    float maxBraking = 0;
    bool unlocked = false; // owned from the start
    int32_t price = 0;     // coins
};

class VehicleCatalogue {
public:
    static constexpr const char* ResourcePath = "KQ_Assets/KQ_PlayerCars";

    // Kept by the running engine, like TemplateSettings::Instance.
    static VehicleCatalogue& Instance();
    static void SetInstance(std::shared_ptr<VehicleCatalogue> catalogue);

    Prefab bombedVehicleForBombMode;
    std::vector<Cars> cars;
};
