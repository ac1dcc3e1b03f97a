#pragma once
// The highway's traffic: cars, a van, trucks and a bus, each a box-built body on turning wheels
// with head, brake and indicator lamps, a solid box for a body, a rigid body, an engine hum and
// the ride's traffic-car behaviour.

#include "platform/engine/MathTypes.h"
#include "platform/engine/Prefab.h"
#include "platform/render/Color.h"
#include "ride/KQ_TrafficPooling.h"

#include <string>
#include <vector>

struct TrafficCarModel {
    enum class Shape { Sedan, Hatchback, Suv, Taxi, Van, Pickup, BoxTruck, Tanker, Bus };
    std::string name;
    Shape shape = Shape::Sedan;
    Color paint;
    float topSpeed = 15; // m/s before the pool's random lift
    float mass = 1200;   // kg
};

// The box a drawn car's solid collider should fill, in the car's own space.
struct TrafficCarSolid {
    Vector3 size{0.f};
    Vector3 center{0.f};
};

namespace Prefabs {
Prefab TrafficCar(const TrafficCarModel& model);
// Only the look of a model on `car`: its body mesh and, as children, its wheels; no collider,
// lamps or behaviour, for a ride whose traffic brings its own. The meshes are made once per
// model name and shared. Returns the box the body fills.
TrafficCarSolid DrawTrafficCar(const TrafficCarModel& model, GameObject* car);
// The ride's traffic templates in the order the pool's waves take them: the five everyday cars
// that come twice, then the four big ones. Made once and shared by every ride.
const std::vector<TrafficCars>& TrafficTemplates();
} // namespace Prefabs
