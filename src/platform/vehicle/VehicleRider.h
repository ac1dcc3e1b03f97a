#pragma once
// What a vehicle's rider component hands to the vehicle controller when the controller is
// created: the body the rider sits on, the rider, and the nitro flame.

class GameObject;
class ParticleSystem;

class VehicleRider {
public:
    virtual ~VehicleRider() = default;
    virtual GameObject* RiderBody() const = 0;
    virtual GameObject* Rider() const = 0;
    virtual ParticleSystem* NitroEffect() const = 0;
};
