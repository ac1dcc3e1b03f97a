/*
 * Moves the clock on before sampling the curve, so sampling starts after zero.
 */
#include "ride/Rotator.h"

PR_DESCRIBE(Rotator) {}

void Rotator::Update() {
    time += Time::DeltaTime();
    float turn = curve.Evaluate(time) * speed;
    transform->SetEulerAngles({0, transform->EulerAngles().y + turn, 0});
}
