#pragma once
// A bike that rides by itself through the scenery: its crank turns, the pedals stay level and
// the rider's feet follow them, and it pushes itself up to speed. Path pieces it passes (their
// triggers tagged "PathMove") are moved on ahead.

#include "platform/engine/GameObject.h"

class Rigidbody;

class EnvGenerate : public Component {
    PR_COMPONENT(EnvGenerate, Component)
public:
    Ref<GameObject> pipe;
    Ref<GameObject> leftPedal, rightPedal;
    Ref<GameObject> leftFootIK, rightFootIK;
    Ref<GameObject> leftFootIKPedal, rightFootIKPedal;
    Quaternion leftPedalRotation{1.f, 0.f, 0.f, 0.f};
    Quaternion rightPedalRotation{1.f, 0.f, 0.f, 0.f};
    Ref<Rigidbody> rb;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
};
