/*
 * Builds wheel objects from a table of styles, each a row of name, spoke layout and rim colour.
 * The geometry is assembled from white primitives once per style and kept in a static array, so
 * wheels of one style share a mesh. Colour comes in only when a wheel object is made, through one
 * material for the tyre and one for the rim. The prefab runs the same builder with no parent.
 */
#include "content/prefabs/WheelModels.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

#include <array>
#include <memory>
#include <vector>

namespace Prefabs {
namespace {

struct Style {
    std::string name;
    int spokes;       // spokes round the hub; 0 for a closed disc
    float spokeWidth; // across the spoke
    Color rim;        // rim and spokes
    // When set, a disc fills the rim and the two spoke fields are not read.
    bool solidDisc;
};

// Rows follow the order of WheelStyle, whose value is the index; CatalogueStyles has another
// order, with Neon before Disc.
const std::array<Style, WheelStyleCount>& Styles() {
    static const std::array<Style, WheelStyleCount> styles{{
        {"CLASSIC", 8, 0.02f, Color(0.75f, 0.75f, 0.78f), false},
        {"TRI-SPOKE", 3, 0.08f, Color(0.12f, 0.12f, 0.14f), false},
        {"GOLD DISC", 0, 0.f, Color(0.95f, 0.75f, 0.2f), true},
        {"NEON", 5, 0.04f, Color(0.1f, 0.9f, 0.95f), false},
        {"RACING", 12, 0.015f, Color(0.9f, 0.12f, 0.15f), false},
    }};
    return styles;
}

// A value outside the table gets the first row.
const Style& StyleOf(WheelStyle style) {
    const int index = static_cast<int>(style);
    return Styles()[static_cast<size_t>(index >= 0 && index < WheelStyleCount ? index : 0)];
}

// Submesh 0 the tyre, submesh 1 the rim, hub and spokes: one mesh per style, made once.
std::shared_ptr<Mesh> WheelMesh(WheelStyle style) {
    static std::array<std::shared_ptr<Mesh>, WheelStyleCount> meshes;
    const int index = static_cast<int>(style);
    // A reference into the cache, so the assignment at the end fills the slot for later calls.
    std::shared_ptr<Mesh>& mesh = meshes[static_cast<size_t>(index)];
    if (mesh) return mesh;
    const Style& s = StyleOf(style);
    constexpr float R = WheelModelRadius;
    std::vector<MeshPart> parts;
    parts.push_back({MeshBuilder::Cylinder(R, 0.06f, 24, Axis::X), Matrix4(1.f), 0});
    // The rim: a ring of short bars just inside the tyre, standing out of it on both sides.
    constexpr int RimBars = 28;
    for (int i = 0; i < RimBars; ++i) {
        const float angle = 360.f * i / RimBars;
        // Each bar is lifted to 0.84 R, then turned about the axle. Its length is its share of the
        // circle, 1.742 / 28 = 0.062, plus 0.005 so that neighbours overlap.
        parts.push_back({MeshBuilder::Box({0.075f, 0.035f, 2 * R * 0.84f * 3.1416f / RimBars + 0.005f},
                                          Color::White(), {0, R * 0.84f, 0}),
                         MeshBuilder::TRS(Vector3(0.f), Math::Euler(angle, 0, 0)), 1});
    }
    parts.push_back({MeshBuilder::Cylinder(0.05f, 0.09f, 12, Axis::X), Matrix4(1.f), 1});
    if (s.solidDisc) {
        parts.push_back({MeshBuilder::Cylinder(R * 0.82f, 0.07f, 24, Axis::X), Matrix4(1.f), 1});
    } else {
        for (int i = 0; i < s.spokes; ++i) {
            const float angle = 360.f * i / s.spokes;
            // Centred at half its length, a spoke runs from the axle to the rim; three spokes
            // stand at 0, 120 and 240 degrees.
            parts.push_back(
                {MeshBuilder::Box({0.07f, R * 0.84f, s.spokeWidth}, Color::White(), {0, R * 0.42f, 0}),
                 MeshBuilder::TRS(Vector3(0.f), Math::Euler(angle, 0, 0)), 1});
        }
    }
    mesh = MeshBuilder::Merge(parts, "wheel " + s.name);
    return mesh;
}

} // namespace

const std::string& WheelStyleName(WheelStyle style) {
    return StyleOf(style).name;
}

Color WheelStyleColour(WheelStyle style) {
    return StyleOf(style).rim;
}

GameObject* BuildWheelModel(WheelStyle style, Transform* parent) {
    const Style& s = StyleOf(style);
    GameObject* wheel = GameObject::Create("WheelModel", parent);
    auto* renderer = wheel->AddComponent<MeshRenderer>(WheelMesh(style));
    // The order must match the submeshes: tyre, then rim.
    renderer->SetMaterials(
        {Material::Create("tyre", Color(0.08f, 0.08f, 0.09f)), Material::Create("rim", s.rim)});
    return wheel;
}

Prefab WheelModel(WheelStyle style) {
    return Prefab("Wheel " + StyleOf(style).name, [style] { return BuildWheelModel(style, nullptr); });
}

} // namespace Prefabs
