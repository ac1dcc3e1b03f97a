#pragma once
// The ride camera. For the first moments of a ride it glides down the road on its own; then it
// sits a fixed distance behind the player's vehicle at a fixed height, always looking down the
// road (+z) with a slight downward pitch: it follows the vehicle's x and z but never turns with
// it. It carries the ride's audio listener on a child that it keeps at the vehicle's x, so the
// sound pans with the vehicle's lane. In bomb mode it stays further back.

#include "platform/engine/Engine.h"

class Camera;
class Rigidbody;

class CarCamera : public Component {
    PR_COMPONENT(CarCamera, Component)
public:
    Ref<GameObject> audioListener; // the child that carries the listener, made at start
    Ref<GameObject> playerCar;     // found at run time unless the scene sets it
    Ref<Rigidbody> playerRigid;
    bool gameover = false; // set: keeps drifting down the road at its last pace
    Ref<Camera> cam;
    float distance = 6;  // behind the vehicle; 10 in bomb mode
    float height = 2;    // world height
    float rotation = 10; // pitch, degrees about the world x axis
    float currentT = 0;  // how far it moved along z last frame
    float oldT = 0;      // its z at the end of last frame

    void Start() override;
    void LateUpdate() override;

private:
    void Chase();
};
