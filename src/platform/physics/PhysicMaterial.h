#pragma once
// Surface of a collider. Bullet combines two touching surfaces by multiplying their values.

struct PhysicMaterial {
    float friction = 0.6f;
    float bounciness = 0.f; // 0 keeps nothing of the impact speed, 1 keeps all of it
    bool operator==(const PhysicMaterial&) const = default;
};
