/*
 * Builds the siren as a bare root that carries the flasher, with one small box and a point light
 * for each colour beneath it. Each light joins the flasher's list as it is made, so the order of
 * the children is also the order of flashing, red first.
 */
#include "content/prefabs/Siren.h"

#include "content/prefabs/SirenFlash.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace Prefabs {
namespace {

GameObject* BuildSiren() {
    GameObject* root = GameObject::Create("Siren");
    auto* flash = root->AddComponent<SirenFlash>();
    // The beacons are the root's children, in the order the garage places them.
    for (const auto& [name, colour] :
         {std::pair{"RedBeacon", Color(1, 0.1f, 0.1f)}, std::pair{"BlueBeacon", Color(0.15f, 0.3f, 1)}}) {
        GameObject* beacon = GameObject::Create(name, &root->transform);
        auto material = Material::Create(name, colour);
        material->SetEmission(colour * 0.8f);
        beacon->AddComponent<MeshRenderer>(MeshBuilder::Box({0.07f, 0.07f, 0.07f}), material);
        // The light starts at intensity 0 and waits for the flasher's update; the box keeps its
        // own steady emission.
        auto* glow = beacon->AddComponent<Light>(LightType::Point, colour, 0.f);
        glow->range = 4;
        glow->glowSize = 0.35f;
        flash->lamps.push_back(glow);
    }
    return root;
}

} // namespace

Prefab Siren() {
    return Prefab("Siren", BuildSiren);
}

} // namespace Prefabs
