#pragma once
// The highway's traffic: cars, a van, trucks and a bus, each a box-built body on turning wheels
// with head, brake and indicator lamps, a solid box for a body, a rigid body, an engine hum and
// the ride's traffic-car behaviour.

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

namespace Prefabs {
Prefab TrafficCar(const TrafficCarModel& model);
// The ride's traffic templates in the order the pool's waves take them: the five everyday cars
// that come twice, then the four big ones. Made once and shared by every ride.
const std::vector<TrafficCars>& TrafficTemplates();
} // namespace Prefabs
