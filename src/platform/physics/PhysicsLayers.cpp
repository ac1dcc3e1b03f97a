#include "platform/physics/PhysicsLayers.h"

#include "platform/log/Log.h"

namespace {

struct NamedLayer {
    int layer;
    std::string_view name;
};

constexpr NamedLayer kLayers[] = {
    {PhysicsLayers::Default, "Default"},
    {PhysicsLayers::TransparentFX, "TransparentFX"},
    {PhysicsLayers::IgnoreRaycast, "Ignore Raycast"},
    {PhysicsLayers::Water, "Water"},
    {PhysicsLayers::UI, "UI"},
    {PhysicsLayers::TrafficCar, "TrafficCar"},
    {PhysicsLayers::TrafficCarVolume, "TrafficCarVolume"},
    {PhysicsLayers::Respawn, "Respawn"},
    {PhysicsLayers::Player, "Player"},
    {PhysicsLayers::Road, "Road"},
};

} // namespace

int PhysicsLayers::NameToLayer(std::string_view name) {
    for (const NamedLayer& l : kLayers)
        if (l.name == name) return l.layer;
    Log::Error("physics layer '", name, "' does not exist");
    return -1;
}

std::string PhysicsLayers::LayerToName(int layer) {
    for (const NamedLayer& l : kLayers)
        if (l.layer == layer) return std::string(l.name);
    return {};
}

int PhysicsLayers::MaskOf(std::span<const std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

void PhysicsLayers::SetCollide(Matrix& m, int a, int b, bool collide) {
    if (collide) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
}

PhysicsLayers::Matrix PhysicsLayers::DefaultCollisionMatrix() {
    Matrix m;
    // Every layer touches every layer unless a rule below says otherwise.
    m.fill(~0u);
    // The bike being put back after a crash blinks through the traffic instead of crashing again.
    SetCollide(m, Respawn, TrafficCar, false);
    // A traffic car's look-ahead volume only looks for other traffic cars; the road, pickups and
    // the rider never need to be reported to it.
    for (int layer = 0; layer < Count; ++layer)
        if (layer != TrafficCar) SetCollide(m, TrafficCarVolume, layer, false);
    return m;
}
