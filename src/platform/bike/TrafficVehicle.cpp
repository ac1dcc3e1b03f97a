/*
 * Sets the body's horizontal velocity anew in each fixed step, using the Rigidbody cached by
 * Start.
 */
#include "platform/bike/TrafficVehicle.h"

#include "platform/physics/Rigidbody.h"

PR_DESCRIBE(TrafficVehicle) {
    type.Property("active", &TrafficVehicle::active);
    type.Property("speed", &TrafficVehicle::speed);
}

void TrafficVehicle::Start() {
    rigid = GetComponent<Rigidbody>();
}

void TrafficVehicle::FixedUpdate() {
    Rigidbody* rb = rigid.Get();
    if (!active || !rb || rb->isKinematic) return;
    Vector3 v = rb->Velocity();
    Vector3 drive = transform->Forward() * speed;
    // Keeping v.y lets gravity and bumps still move the car vertically.
    rb->SetVelocity({drive.x, v.y, drive.z});
}
