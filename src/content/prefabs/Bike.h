#pragma once
// The player's pedal bikes: frame, wheels, crank with level pedals, the rider, a nitro flame,
// the rigid body with its wheels, the vehicle controller and the ride's player handler.

#include "platform/engine/Prefab.h"
#include "platform/render/Color.h"

#include <string>

struct BikeModel {
    std::string name;
    Color frame;
    float maxSpeed = 120;   // km/h
    float acceleration = 7; // m/s²
    float steerRate = 55;   // degrees per second
    bool carriesBomb = false;
};

namespace Prefabs {
Prefab Bike(const BikeModel& model);
// The same bike and rider riding by themselves (`EnvGenerate`): the crank turns, the rider's feet
// stay on the level pedals, the wheels turn and the bike pushes itself along its forward axis.
// Not the player's: no tag, no controls, no ride rules.
Prefab SelfRidingBike(const BikeModel& model);
} // namespace Prefabs
