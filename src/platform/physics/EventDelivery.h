#pragma once
// Hands physics events to components: to every live component on the collider's object and,
// when it differs, on its body's object. Events raised while a pass runs (colliders leaving
// the world in a callback) wait for the end of the pass, so no callback runs inside another.

#include "platform/physics/PhysicsEvent.h"

#include <vector>

class Component;
class GameObject;
struct Collision;

namespace PhysicsDetail {

class EventDelivery {
public:
    // Takes the events (the vector is emptied).
    void Send(std::vector<PhysicsEvent>& events);

private:
    void Deliver(const PhysicsEvent& event);
    void SendTrigger(PhysicsEventKind kind, Collider& self, Collider& other);
    void SendCollision(PhysicsEventKind kind, const PhysicsEvent& event, bool sideA);
    void GatherReceivers(Collider& self);
    void AddReceivers(GameObject* object);

    bool delivering = false;
    std::vector<PhysicsEvent> waiting;
    std::vector<Ref<Component>> receivers;
    std::vector<Component*> found; // reused by AddReceivers, so a step's events allocate nothing new
};

} // namespace PhysicsDetail
