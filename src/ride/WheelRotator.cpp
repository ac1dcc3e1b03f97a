/*
 * Works out one turn per frame and gives it to every wheel still there.
 */
#include "ride/WheelRotator.h"

PR_DESCRIBE(WheelRotator) {}

void WheelRotator::Update() {
    Vector3 turn = speed * direction;
    for (auto& wheel : wheels)
        if (GameObject* w = wheel.Get()) w->transform.Rotate(turn);
}
