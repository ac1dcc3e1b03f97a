// The traffic's car templates: each one builds a car the traffic pool can drive.

#include "content/prefabs/TrafficCar.h"
#include "core/TemplateSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "ride/KQ_TrafficCar.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

// Walks the whole tree below `o`. Only the object at the address `volume` may be on the volume
// layer; every other one, the root included, must be on the car layer.
void ExpectLayers(const GameObject& o, const GameObject* volume) {
    EXPECT_EQ(o.layer, &o == volume ? PhysicsLayers::TrafficCarVolume : PhysicsLayers::TrafficCar)
        << o.GetName();
    for (Transform* child : o.transform.Children())
        ExpectLayers(*child->gameObject, volume);
}

TEST(TrafficCars, EveryTemplateBuildsADrivableCarOnTheTrafficLayer) {
    TemplateSettings::SetInstance(std::make_shared<TemplateSettings>());
    Engine engine;
    const auto& templates = Prefabs::TrafficTemplates();
    ASSERT_GE(templates.size(), 9u);
    // Holds the size of each solid box. Equal sizes collapse into one entry, so the count at the
    // end falls short if two templates share a shape.
    std::set<std::tuple<float, float, float>> shapes;
    for (const TrafficCars& t : templates) {
        SCOPED_TRACE(t.trafficCar.Name());
        GameObject* root = engine.Instantiate(t.trafficCar);
        ASSERT_NE(root, nullptr);
        auto* car = root->GetComponent<KQ_TrafficCar>();
        // Pointers are asserted because the lines below use them; plain values are only expected,
        // so one run can report several wrong ones.
        ASSERT_NE(car, nullptr);
        ASSERT_NE(car->rigid.Get(), nullptr);
        BoxCollider* body = car->bodyCollider.Get();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isTrigger);
        ASSERT_NE(car->triggerCollider.Get(), nullptr);
        ExpectLayers(*root, car->triggerCollider->gameObject);

        // The solid box rides above the road (a touch would stop the car); the wheels stand on it.
        Bounds solid = body->GetBounds();
        EXPECT_GE(solid.Min().y, 0.2f);
        shapes.insert({solid.Size().x, solid.Size().y, solid.Size().z});
        ASSERT_GE(car->wheelModels.size(), 4u);
        for (auto& wheel : car->wheelModels) {
            auto* tyre = wheel->GetComponent<MeshRenderer>();
            ASSERT_NE(tyre, nullptr);
            // The lowest point of each tyre may be at most 0.02 above or below the road at y = 0.
            EXPECT_NEAR(tyre->GetBounds().Min().y, 0.f, 0.02f);
        }

        // Head lamps in front, brake lamps behind, indicators on both sides.
        ASSERT_EQ(car->headLights.size(), 2u);
        ASSERT_EQ(car->brakeLights.size(), 2u);
        // Forward is +z. The lamps' local positions are compared with the box's world bounds,
        // which agree only while the car stands unturned at the origin with its lamps placed
        // relative to the root.
        for (auto& lamp : car->headLights)
            EXPECT_GE(lamp->transform->LocalPosition().z, solid.Max().z);
        for (auto& lamp : car->brakeLights)
            EXPECT_LE(lamp->transform->LocalPosition().z, solid.Min().z);
        int left = 0, right = 0;
        // Negative x is the left side; a lamp at exactly 0 would count as right.
        for (auto& lamp : car->signalLights)
            (lamp->transform->LocalPosition().x < 0 ? left : right) += 1;
        EXPECT_GE(left, 2);
        EXPECT_GE(right, 2);

        AudioSource* engineSound = car->engineSoundSource.Get();
        ASSERT_NE(engineSound, nullptr);
        ASSERT_NE(engineSound->clip, nullptr);
        EXPECT_TRUE(engineSound->loop);
        EXPECT_GT(car->maximumSpeed, 5.f);
        // Removed at once, so that no two cars stand in the same place when the next template is
        // built.
        engine.DestroyImmediate(root);
    }
    EXPECT_EQ(shapes.size(), templates.size()) << "every model has a shape of its own";
    TemplateSettings::SetInstance(nullptr);
}

} // namespace
