#include "content/prefabs/RoadPiece.h"

#include "platform/anim/AnimationCurve.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "ride/Rotator.h"
#include "ride/WheelRotator.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float L = RoadPieceKit::Length;

// A mesh with its material.
struct Look {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
};

Look Solid(std::shared_ptr<Mesh> mesh, const std::string& name, const Color& c) {
    return {std::move(mesh), Material::Create(name, c)};
}

GameObject* Place(const std::string& name, Transform* parent, const Vector3& at, const Look& look,
                  int layer = PhysicsLayers::Default) {
    GameObject* o = GameObject::Create(name, parent);
    o->layer = layer;
    o->transform.SetLocalPosition(at);
    o->AddComponent<MeshRenderer>(look.mesh, look.material);
    return o;
}

// A small, stable spread of numbers from a piece's variant and a prop's place: the same piece
// always looks the same.
int Pick(int a, int b, int n) {
    unsigned h = static_cast<unsigned>(a) * 73856093u ^ static_cast<unsigned>(b) * 19349663u;
    return static_cast<int>((h >> 4) % static_cast<unsigned>(n));
}

// A rectangle from `origin` along `u` and `v`, facing along cross(u, v).
void AddRect(Mesh& m, const Vector3& origin, const Vector3& u, const Vector3& v) {
    uint32_t first = static_cast<uint32_t>(m.positions.size());
    Vector3 normal = glm::normalize(glm::cross(u, v));
    for (const Vector3& p : {origin, origin + u, origin + u + v, origin + v}) {
        m.positions.push_back(p);
        m.normals.push_back(normal);
        m.uvs.push_back(Vector2(0.f));
        m.colors.push_back(Color::White());
    }
    m.indices.insert(m.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

// A rectangle of the plane x = `x` over [z0, z1] x [y0, y1], facing +x or -x by `facing`.
void AddSide(Mesh& m, float x, float z0, float z1, float y0, float y1, float facing) {
    if (z1 <= z0 || y1 <= y0) return;
    if (facing > 0)
        AddRect(m, {x, y0, z0}, {0, y1 - y0, 0}, {0, 0, z1 - z0});
    else
        AddRect(m, {x, y0, z0}, {0, 0, z1 - z0}, {0, y1 - y0, 0});
}

// A block of the city standing on its origin, with rows of windows on the side that faces the
// road: submesh 0 the walls, 1 the windows lit at night, 2 the dark ones. Each window is one flat
// pane just off the wall: a software rasteriser pays for every triangle.
std::shared_ptr<Mesh> Building(const Vector3& size, float towardRoad, int seed) {
    constexpr float paneWidth = 1.8f, paneHeight = 1.6f, floorHeight = 3.2f, column = 3.f;
    Mesh lit, dark;
    float face = towardRoad * (size.x / 2 + 0.03f);
    float d = size.z / 2;
    int floors = static_cast<int>((size.y - 3) / floorHeight);
    int columns = static_cast<int>((size.z - 2) / column);
    for (int f = 0; f < floors; ++f)
        for (int c = 0; c < columns; ++c) {
            float y0 = 3 + f * floorHeight - paneHeight / 2;
            float z0 = -d + 2.5f + c * column - paneWidth / 2;
            AddSide(Pick(seed + f, c, 5) < 3 ? lit : dark, face, z0, z0 + paneWidth, y0, y0 + paneHeight,
                    towardRoad);
        }
    // Both kinds of window are always present, so the material slots never shift: a sliver of
    // each on the roof, out of sight.
    AddRect(lit, {0, size.y + 0.01f, -d}, {0, 0, 0.01f}, {0.01f, 0, 0});
    AddRect(dark, {0, size.y + 0.01f, d - 0.01f}, {0, 0, 0.01f}, {0.01f, 0, 0});
    lit.MarkChanged();
    dark.MarkChanged();
    return MeshBuilder::Merge({{MeshBuilder::Box(size, Color::White(), {0, size.y / 2, 0}), Matrix4(1.f), 0},
                               {std::make_shared<Mesh>(lit), Matrix4(1.f), 1},
                               {std::make_shared<Mesh>(dark), Matrix4(1.f), 2}},
                              "building");
}

// A flat disc facing up, bright at its centre and fading to black at its rim: drawn additively,
// the pool of light under a lamp.
std::shared_ptr<Mesh> LightPool(float radius, int segments) {
    auto m = std::make_shared<Mesh>("light pool");
    m->positions.push_back({0, 0, 0});
    m->colors.push_back(Color::White());
    for (int i = 0; i < segments; ++i) {
        float a = static_cast<float>(i) / segments * 2 * 3.14159265f;
        m->positions.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
        m->colors.push_back(Color::Black());
    }
    m->normals.assign(m->positions.size(), Vector3(0, 1, 0));
    m->uvs.assign(m->positions.size(), Vector2(0.f));
    for (int i = 0; i < segments; ++i) {
        uint32_t a = 1 + static_cast<uint32_t>(i), b = 1 + static_cast<uint32_t>((i + 1) % segments);
        // Wound so that the face points up.
        m->indices.insert(m->indices.end(), {0u, b, a});
    }
    m->MarkChanged();
    return m;
}

} // namespace

struct RoadPieceKit::Looks {
    // The road, on the Road layer.
    Look asphalt, ground, barrier, markings;
    // Street lamps: the post with its head (submesh 1), and the pool of light it throws.
    std::shared_ptr<Mesh> lamp;
    std::shared_ptr<Material> metal, lampHeads;
    Look lightPool;
    // Island.
    Look trunk, leaves, sea, towerWhite;
    std::shared_ptr<Mesh> turbineRotor;
    // City.
    std::array<std::shared_ptr<Mesh>, 6> buildings; // three heights, two sides
    std::array<std::shared_ptr<Material>, 4> walls;
    std::shared_ptr<Material> litWindows, darkWindows;
    Look roofFan, fanHousing, billboardPost, billboard;
    // Desert.
    Look dune, cactus, pumpTower, pumpWheel, pumpVane;
};

RoadPieceKit::RoadPieceKit(RoadScenery s, const Color& groundColor)
    : scenery(s), looks(std::make_unique<Looks>()) {
    Looks& k = *looks;
    // The scenery's materials first: opaque materials are drawn in the order they were made, so
    // the buildings and dunes, drawn before the ground and the road, keep the renderer from
    // shading the ground they hide. For the same reason the asphalt comes before the ground.
    switch (scenery) {
    case RoadScenery::Island:
        k.trunk = Solid(MeshBuilder::Cylinder(0.25f, 6, 8), "trunk", Color(0.55f, 0.4f, 0.25f));
        k.leaves = Solid(MeshBuilder::Cone(2.2f, 1.4f, 8), "leaves", Color(0.15f, 0.6f, 0.25f));
        k.sea = Solid(MeshBuilder::Box({80, 0.02f, L}, Color::White(), {0, 0, L / 2}), "sea",
                      Color(0.1f, 0.45f, 0.75f));
        k.towerWhite = Solid(MeshBuilder::TaperedCylinder(0.9f, 0.45f, 22, 12, Axis::Y, Color::White()),
                             "turbine", Color(0.92f, 0.93f, 0.95f));
        {
            // Three blades round a hub, turning in the x-y plane.
            std::vector<MeshPart> rotor{{MeshBuilder::Sphere(0.7f, 10, 6), Matrix4(1.f)}};
            for (int b = 0; b < 3; ++b)
                rotor.push_back({MeshBuilder::Box({0.5f, 8.5f, 0.12f}, Color::White(), {0, 4.6f, 0}),
                                 MeshBuilder::TRS({0, 0, 0}, Math::Euler(0, 0, b * 120.f))});
            k.turbineRotor = MeshBuilder::Merge(rotor, "turbine rotor");
        }
        break;
    case RoadScenery::City: {
        for (int h = 0; h < 3; ++h)
            for (int side = 0; side < 2; ++side)
                k.buildings[static_cast<size_t>(h * 2 + side)] =
                    Building({14, 14.f + h * 11, 22}, side == 0 ? 1.f : -1.f, h * 31 + side * 7);
        for (int g = 0; g < 4; ++g) {
            float grey = 0.45f + 0.08f * g;
            k.walls[static_cast<size_t>(g)] =
                Material::Create("wall", Color(grey, grey * 0.98f, grey * 1.05f));
        }
        k.litWindows = Material::Create("lit windows", Color(0.3f, 0.34f, 0.42f));
        k.darkWindows = Material::Create("windows", Color(0.2f, 0.24f, 0.32f));
        k.fanHousing = Solid(MeshBuilder::Cylinder(1.3f, 0.8f, 12), "fan housing", Color(0.6f, 0.62f, 0.64f));
        k.roofFan = Solid(MeshBuilder::Merge({{MeshBuilder::Box({2.2f, 0.05f, 0.35f}), Matrix4(1.f)},
                                              {MeshBuilder::Box({0.35f, 0.05f, 2.2f}), Matrix4(1.f)}},
                                             "fan blades"),
                          "fan blades", Color(0.2f, 0.2f, 0.22f));
        k.billboardPost = Solid(MeshBuilder::Cylinder(0.2f, 5, 8), "sign post", Color(0.4f, 0.4f, 0.42f));
        k.billboard = Solid(MeshBuilder::Box({0.3f, 3, 8}), "billboard", Color(0.95f, 0.35f, 0.2f));
        k.billboard.material->SetEmission(Color(0.25f, 0.08f, 0.04f));
        break;
    }
    case RoadScenery::Desert:
        k.dune = Solid(MeshBuilder::Sphere(6, 12, 8), "dune", Color(0.86f, 0.7f, 0.45f));
        k.cactus = Solid(MeshBuilder::Cylinder(0.3f, 3, 8), "cactus", Color(0.25f, 0.5f, 0.25f));
        k.pumpTower = Solid(MeshBuilder::TaperedCylinder(1.4f, 0.25f, 9, 4, Axis::Y, Color::White()),
                            "windpump", Color(0.5f, 0.45f, 0.4f));
        {
            // Sixteen narrow vanes round a hub, turning in the x-y plane.
            std::vector<MeshPart> wheel{{MeshBuilder::Cylinder(0.25f, 0.3f, 10, Axis::Z), Matrix4(1.f)}};
            for (int v = 0; v < 16; ++v)
                wheel.push_back({MeshBuilder::Box({0.35f, 1.6f, 0.04f}, Color::White(), {0, 1.2f, 0}),
                                 MeshBuilder::TRS({0, 0, 0}, Math::Euler(0, 0, v * 22.5f))});
            k.pumpWheel = Solid(MeshBuilder::Merge(wheel, "windpump wheel"), "windpump wheel",
                                Color(0.75f, 0.73f, 0.7f));
        }
        k.pumpVane = Solid(MeshBuilder::Box({0.05f, 1.2f, 2.2f}), "windpump vane", Color(0.7f, 0.2f, 0.15f));
        break;
    }

    k.asphalt = {MeshBuilder::Box({20, 0.02f, L}, Color::White(), {0, -0.01f, L / 2}),
                 Material::Create("asphalt", Color(0.22f, 0.22f, 0.24f))};
    k.ground = Solid(MeshBuilder::Box({160, 0.1f, L}, Color::White(), {0, 0, L / 2}), "ground", groundColor);
    k.barrier = Solid(MeshBuilder::Box({0.3f, 0.8f, L}, Color::White(), {0, 0, L / 2}), "barrier",
                      Color(0.75f, 0.75f, 0.78f));
    // The centre line is solid, the lane lines dashed; all of them one mesh.
    std::vector<MeshPart> paint;
    paint.push_back({MeshBuilder::Box({0.25f, 0.02f, L}, Color(0.95f, 0.8f, 0.2f)),
                     MeshBuilder::TRS({0, 0.005f, L / 2})});
    auto dash = MeshBuilder::Box({0.18f, 0.02f, 4}, Color(0.95f, 0.95f, 0.95f));
    for (float x : {-5.f, 5.f})
        for (int d = 0; d < static_cast<int>(L / 10); ++d)
            paint.push_back({dash, MeshBuilder::TRS({x, 0.005f, 5 + d * 10.f})});
    k.markings = {MeshBuilder::Merge(paint, "lane markings"), Material::Create("paint", Color::White())};

    // A post beside the barrier, an arm over the road's edge and the lamp's head under its end.
    k.lamp =
        MeshBuilder::Merge({{MeshBuilder::Box({0.22f, 7.2f, 0.22f}), MeshBuilder::TRS({0, 3.6f, 0}), 0},
                            {MeshBuilder::Box({2.6f, 0.12f, 0.12f}), MeshBuilder::TRS({1.2f, 7.1f, 0}), 0},
                            {MeshBuilder::Box({0.9f, 0.16f, 0.4f}), MeshBuilder::TRS({2.3f, 6.98f, 0}), 1}},
                           "street lamp");
    k.metal = Material::Create("lamp post", Color(0.45f, 0.47f, 0.5f));
    k.lampHeads = Material::Create("lamp head", Color(0.85f, 0.85f, 0.8f));
    // Unlit and unfogged: it adds the lamp's warm light, whatever the sky.
    k.lightPool = {LightPool(4.5f, 20),
                   Material::Create("lamp light", Color(0.42f, 0.32f, 0.14f), BlendMode::Additive)};
    k.lightPool.material->SetUnlit(true);
    k.lightPool.material->SetFog(false);
}

RoadPieceKit::~RoadPieceKit() = default;

const std::shared_ptr<Material>& RoadPieceKit::LampHeads() const {
    return looks->lampHeads;
}
const std::shared_ptr<Material>& RoadPieceKit::LitWindows() const {
    return looks->litWindows;
}

Prefab RoadPieceKit::Template(const std::shared_ptr<const RoadPieceKit>& kit, int variant) {
    return Prefab("RoadPiece" + std::to_string(variant), [kit, variant] { return kit->Build(variant); });
}

GameObject* RoadPieceKit::Bed(Transform* parent) {
    GameObject* bed = GameObject::Create("RoadBed", parent);
    bed->layer = PhysicsLayers::Road;
    bed->AddComponent<PlaneCollider>();
    return bed;
}

GameObject* RoadPieceKit::Build(int variant) const {
    const Looks& k = *looks;
    const int road = PhysicsLayers::Road;
    GameObject* piece = GameObject::Create("RoadPiece" + std::to_string(variant));
    piece->layer = road;
    piece->AddComponent<MeshRenderer>(k.asphalt.mesh, k.asphalt.material);
    Place("Ground", &piece->transform, {0, -0.08f, 0}, k.ground, road);
    for (float x : {-10.2f, 10.2f})
        Place("Barrier", &piece->transform, {x, 0.4f, 0}, k.barrier, road);
    Place("LaneMarkings", &piece->transform, {0, 0, 0}, k.markings, road);

    // Street lamps: one on each side, half a piece apart, so that they alternate down the road.
    for (auto [side, z] : {std::pair{-1.f, 12.f}, std::pair{1.f, 42.f}}) {
        GameObject* lamp = GameObject::Create("StreetLamp", &piece->transform);
        lamp->transform.SetLocalPosition({side * 11.f, 0, z});
        lamp->transform.SetLocalRotation(Math::Euler(0, side < 0 ? 0.f : 180.f, 0)); // the arm over the road
        lamp->AddComponent<MeshRenderer>(k.lamp)->SetMaterials({k.metal, k.lampHeads});
        // The glow is switched on with the street lights.
        GameObject* glow = GameObject::Create("Glow", &lamp->transform);
        glow->tag = StreetLightTag;
        glow->transform.SetLocalPosition({2.3f, 6.8f, 0});
        auto* light = glow->AddComponent<Light>(LightType::Point, Color(1, 0.82f, 0.5f), 1.4f);
        light->glowSize = 1.3f;
        Place("LightPool", &glow->transform, {0, -6.77f, 0}, k.lightPool);
    }

    AddScenery(&piece->transform, variant);

    // Rows of pickups join this group; a recycled piece brings them round again.
    GameObject* pickups = GameObject::Create("Pickups", &piece->transform);
    if (addPickups) addPickups(&pickups->transform, variant);
    return piece;
}

void RoadPieceKit::AddScenery(Transform* piece, int variant) const {
    const Looks& k = *looks;
    switch (scenery) {
    case RoadScenery::Island: {
        for (int i = 0; i < 4; ++i) {
            float side = (i % 2 == 0) ? -1.f : 1.f;
            float z = 6 + i * 14.f + variant * 5;
            GameObject* palm = Place("Palm", piece, {side * (15 + Pick(variant, i, 6)), 3, z}, k.trunk);
            Place("Leaves", &palm->transform, {0, 3.2f, 0}, k.leaves);
        }
        // The sea beyond the beaches on both sides.
        for (float side : {-1.f, 1.f})
            Place("Sea", piece, {side * 70, -0.01f, 0}, k.sea);
        if (variant == 1) {
            // A wind turbine on the beach, its rotor turning toward the road.
            GameObject* tower = Place("WindTurbine", piece, {-27, 11, 30}, k.towerWhite);
            GameObject* rotor =
                Place("Rotor", &tower->transform, {0, 11.2f, -0.9f}, {k.turbineRotor, k.towerWhite.material});
            auto* spin = tower->AddComponent<WheelRotator>();
            spin->wheels = {rotor};
            spin->speed = 1.5f;
            spin->direction = {0, 0, 1};
        }
        break;
    }
    case RoadScenery::City: {
        for (int i = 0; i < 4; ++i) {
            int side = i % 2; // 0 left, 1 right
            int height = Pick(variant, i, 3);
            float x = side == 0 ? -24.f : 24.f;
            float z = 15 + (i / 2) * 30.f;
            GameObject* block = GameObject::Create("Building", piece);
            block->transform.SetLocalPosition({x, 0, z});
            block->AddComponent<MeshRenderer>(k.buildings[static_cast<size_t>(height * 2 + side)])
                ->SetMaterials(
                    {k.walls[static_cast<size_t>(Pick(i, variant + 3, 4))], k.litWindows, k.darkWindows});
            float roof = 14.f + height * 11;
            if (variant == 1 && i < 2) {
                // A ventilation fan turning on the roof.
                GameObject* housing = Place("RoofFan", &block->transform, {0, roof + 0.4f, -4}, k.fanHousing);
                GameObject* blades = Place("Blades", &housing->transform, {0, 0.45f, 0}, k.roofFan);
                auto* spin = housing->AddComponent<WheelRotator>();
                spin->wheels = {blades};
                spin->speed = 9;
                spin->direction = {0, 1, 0};
            }
            if (variant == 1 && i == 3) {
                // A billboard on the roof that swings to and fro, its turn following a looping curve.
                GameObject* post =
                    Place("BillboardPost", &block->transform, {0, roof + 2.5f, 4}, k.billboardPost);
                GameObject* sign = Place("Billboard", &post->transform, {0, 3.5f, 0}, k.billboard);
                auto* swing = sign->AddComponent<Rotator>();
                using K = AnimationCurve::Keyframe;
                swing->curve = AnimationCurve({K{0, 1}, K{2, -1}, K{4, 1}}, AnimationCurve::Wrap::Loop);
                swing->speed = 0.6f;
            }
        }
        break;
    }
    case RoadScenery::Desert: {
        for (int i = 0; i < 3; ++i) {
            float side = (i % 2 == 0) ? -1.f : 1.f;
            GameObject* dune =
                Place("Dune", piece, {side * (30 + i * 8.f), -1, 8 + i * 20.f + variant * 6}, k.dune);
            dune->transform.SetLocalScale({3, 0.6f, 2});
            Place("Cactus", piece, {side * (14 + Pick(i, variant, 4)), 1.5f, 10 + i * 18.f}, k.cactus);
        }
        if (variant == 1) {
            // A windpump: its wheel turns, its vane keeps it into the wind.
            GameObject* tower = Place("Windpump", piece, {19, 4.5f, 34}, k.pumpTower);
            GameObject* wheel = Place("Wheel", &tower->transform, {0, 4.8f, -0.4f}, k.pumpWheel);
            Place("Vane", &tower->transform, {0, 4.8f, 1.6f}, k.pumpVane);
            auto* spin = tower->AddComponent<WheelRotator>();
            spin->wheels = {wheel};
            spin->speed = 3;
            spin->direction = {0, 0, 1};
        }
        break;
    }
    }
}
