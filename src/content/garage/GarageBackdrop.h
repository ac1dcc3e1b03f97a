#pragma once
// The garage's 3D set: the camera and the light, the garage room with its turntable (shown with
// the vehicle selection; the carousel bikes stand on it), the city street (shown with the main
// menu) and the showcase bike standing in the street. Everything is built from boxes,
// cylinders and planes, each static group merged into one mesh.

class GameObject;
class Transform;

namespace GarageSet {

struct Parts {
    GameObject* camera = nullptr;
    GameObject* room = nullptr;     // the handler's `Garage`
    GameObject* city = nullptr;     // the handler's `city`
    GameObject* showcase = nullptr; // the handler's `bike`
    Transform* carousel = nullptr;  // where the carousel bikes stand, inside the room
};

Parts Build();

// Makes a bike built for riding stand still on show: its body kinematic, its controls off.
void MakeShowpiece(GameObject* bike);

} // namespace GarageSet
