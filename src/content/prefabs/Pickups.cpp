/*
 * Builds the pickups out of primitive meshes and sets them out along the road. Each kind has one
 * mesh and material, made on first use and shared by its copies, and a prefab whose builder puts a
 * tagged trigger, the spinning look and, for coins and magnets, a script together. Road rows go
 * through PlacePickup, which checks the tag of the finished copy, while the life cards are
 * instantiated directly and handed to their script. The row pattern depends on the piece index
 * alone, so the same index gives the same pickups.
 */
#include "content/prefabs/Pickups.h"

#include "content/prefabs/PickupSpin.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "ride/GetCoinScript.h"
#include "ride/LifeCardScript.h"
#include "ride/Magnet.h"
#include "ride/PickupTags.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace Prefabs {
namespace {

// Pickups float at this height, where the bike's body passes through them.
constexpr float kPickupHeight = 1;

struct Look {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
};

// A bright material that reads from afar and at night.
std::shared_ptr<Material> Shiny(const std::string& name, const Color& color, float glow) {
    auto m = Material::Create(name, color);
    // The glow is the base colour scaled down, so the hue stays: the coin's 0.35 turns (1, 0.78,
    // 0.15) into about (0.35, 0.27, 0.05).
    m->SetEmission(Color(color.r * glow, color.g * glow, color.b * glow, 1));
    return m;
}

// The paler inner disc is 0.1 thick against the rim's 0.08, so it stands 0.01 proud on both faces
// and is not buried in the coin.
const Look& CoinLook() {
    static const Look look{
        MeshBuilder::Merge({{MeshBuilder::Cylinder(0.42f, 0.08f, 20, Axis::Z)},
                            {MeshBuilder::Cylinder(0.3f, 0.1f, 20, Axis::Z, Color(1, 0.85f, 0.4f))}},
                           "coin"),
        Shiny("coin", Color(1, 0.78f, 0.15f), 0.35f)};
    return look;
}

const Look& MagnetLook() {
    // A horseshoe: a red bow and legs with silver tips.
    static const Look look = [] {
        std::vector<MeshPart> parts;
        constexpr int Segments = 9;
        for (int i = 0; i < Segments; ++i) {
            // Segment centres run from 10 to 170 degrees in steps of 20. That is about 0.11 along
            // the arc, so boxes 0.18 long overlap and leave no gaps.
            float a = 180.f * (i + 0.5f) / Segments;
            float rad = a * Math::Deg2Rad;
            parts.push_back({MeshBuilder::Box({0.2f, 0.18f, 0.16f}, Color(0.9f, 0.12f, 0.12f)),
                             MeshBuilder::TRS({0.32f * std::cos(rad), 0.1f + 0.32f * std::sin(rad), 0},
                                              Math::Euler(0, 0, a))});
        }
        // Each leg spans y -0.2 to 0.1, meeting the bow's centre height at the top and the silver
        // tip, -0.34 to -0.2, at the bottom. Moving one part means moving its neighbours.
        for (float x : {-0.32f, 0.32f}) {
            parts.push_back({MeshBuilder::Box({0.18f, 0.3f, 0.16f}, Color(0.9f, 0.12f, 0.12f)),
                             MeshBuilder::TRS({x, -0.05f, 0})});
            parts.push_back({MeshBuilder::Box({0.18f, 0.14f, 0.16f}, Color(0.85f, 0.85f, 0.9f)),
                             MeshBuilder::TRS({x, -0.27f, 0})});
        }
        return Look{MeshBuilder::Merge(parts, "magnet"), Shiny("magnet", Color::White(), 0.25f)};
    }();
    return look;
}

// The parts stack without gaps: the body ends at y 0.35, the shoulder at 0.51 and the valve at
// 0.61. The band's radius is 0.005 larger than the body's, which keeps it from sharing the body's
// surface.
const Look& NitroLook() {
    // A blue bottle with a white band and a red valve.
    static const Look look{
        MeshBuilder::Merge(
            {{MeshBuilder::Cylinder(0.22f, 0.7f, 16, Axis::Y, Color(0.15f, 0.4f, 0.95f))},
             {MeshBuilder::Cylinder(0.225f, 0.12f, 16, Axis::Y, Color(0.95f, 0.95f, 0.95f)),
              MeshBuilder::TRS({0, 0.1f, 0})},
             {MeshBuilder::TaperedCylinder(0.22f, 0.08f, 0.16f, 16, Axis::Y, Color(0.15f, 0.4f, 0.95f)),
              MeshBuilder::TRS({0, 0.43f, 0})},
             {MeshBuilder::Box({0.1f, 0.1f, 0.1f}, Color(0.9f, 0.15f, 0.1f)),
              MeshBuilder::TRS({0, 0.56f, 0})}},
            "nitro"),
        Shiny("nitro", Color::White(), 0.3f)};
    return look;
}

const Look& LifeCardLook() {
    // A red card with a white heart on both faces: a square on its corner and two round lobes.
    static const Look look = [] {
        std::vector<MeshPart> parts;
        parts.push_back({MeshBuilder::Box({0.7f, 0.9f, 0.06f}, Color(0.85f, 0.1f, 0.2f))});
        Color white(1, 1, 1);
        // The card's faces lie at z 0.03 either way; the heart pieces span 0.025 to 0.045, sunk
        // slightly in and standing 0.015 out.
        for (float z : {-0.035f, 0.035f}) {
            parts.push_back({MeshBuilder::Box({0.26f, 0.26f, 0.02f}, white),
                             MeshBuilder::TRS({0, -0.04f, z}, Math::Euler(0, 0, 45))});
            // The lobes sit on the middles of the turned square's upper edges: 0.13 out at 45
            // degrees is 0.092 across and 0.092 up from y -0.04, about 0.05. Their radius is half
            // the square's side, so the outline runs on smoothly.
            for (float x : {-0.092f, 0.092f})
                parts.push_back({MeshBuilder::Cylinder(0.13f, 0.02f, 16, Axis::Z, white),
                                 MeshBuilder::TRS({x, 0.05f, z})});
        }
        return Look{MeshBuilder::Merge(parts, "life card"), Shiny("life card", Color::White(), 0.3f)};
    }();
    return look;
}

// The tag has to be one of PickupTags::All, or PlacePickup will refuse the copies. Behaviour
// scripts go on the returned root, beside the trigger.
GameObject* BuildPickup(const std::string& name, const char* tag, float radius, const Look& look) {
    GameObject* root = GameObject::Create(name);
    root->tag = tag;
    auto* volume = root->AddComponent<SphereCollider>();
    volume->radius = radius;
    volume->isTrigger = true;
    GameObject* shown = GameObject::Create(name + "Look", &root->transform);
    shown->AddComponent<MeshRenderer>(look.mesh, look.material);
    root->AddComponent<PickupSpin>()->look = shown;
    return root;
}

} // namespace

GameObject* PlacePickup(const Prefab& pickup, Transform* parent, const Vector3& at) {
    Engine& engine = Engine::Current();
    GameObject* o = engine.Instantiate(pickup, parent);
    if (!o) return nullptr;
    auto known = [&](const char* tag) { return o->CompareTag(tag); };
    // The tag is read from the copy, so a refused pickup already exists under the parent and has
    // to be destroyed again.
    if (std::none_of(std::begin(PickupTags::All), std::end(PickupTags::All), known)) {
        Log::Error("pickup '", o->GetName(), "' has no pickup tag (it has '", o->tag,
                   "'); it is left off the road");
        engine.Destroy(o);
        return nullptr;
    }
    o->transform.SetLocalPosition(at);
    return o;
}

Prefab Coin() {
    static const Prefab prefab("Coin", [] {
        GameObject* coin = BuildPickup("Coin", PickupTags::Coin, 0.6f, CoinLook());
        coin->AddComponent<GetCoinScript>();
        return coin;
    });
    return prefab;
}

Prefab MagnetPickup() {
    static const Prefab prefab("MagnetPickup", [] {
        GameObject* magnet = BuildPickup("MagnetPickup", PickupTags::Magnet, 0.7f, MagnetLook());
        magnet->AddComponent<Magnet>();
        return magnet;
    });
    return prefab;
}

Prefab NitroCylinder() {
    static const Prefab prefab(
        "NitroCylinder", [] { return BuildPickup("NitroCylinder", PickupTags::Nitro, 0.7f, NitroLook()); });
    return prefab;
}

Prefab LifeCard() {
    static const Prefab prefab(
        "LifeCard", [] { return BuildPickup("LifeCard", PickupTags::Life, 0.7f, LifeCardLook()); });
    return prefab;
}

void AddPickupRows(GameObject* roadPiece, int pieceIndex, float startZ, float length) {
    if (!roadPiece) {
        Log::Error("AddPickupRows: no road piece to put pickups on");
        return;
    }
    constexpr int LaneCount = static_cast<int>(std::size(PickupLanes));
    constexpr int Coins = 5;
    constexpr float CoinSpacing = 4;
    Transform* piece = &roadPiece->transform;
    // The second remainder keeps negative indices in range: -3 gives -3, then 5, the same slot as
    // 13.
    int slot = ((pieceIndex % 8) + 8) % 8; // the pattern repeats every eight pieces
    // Every piece but the fourth of eight has a row of coins, in a lane that wanders across.
    static constexpr int RowLane[8] = {2, 1, 0, 1, -1, 2, 3, 2};
    // With startZ 0 and length 50 the coins lie at 15, 19, 23, 27 and 31, and an extra at 35. The
    // spacing is fixed, so a length under about 29 would put the extra past the end.
    float rowStart = startZ + length * 0.3f;
    if (RowLane[slot] >= 0) {
        float x = PickupLanes[RowLane[slot]];
        for (int i = 0; i < Coins; ++i)
            PlacePickup(Coin(), piece, {x, kPickupHeight, rowStart + i * CoinSpacing});
    }
    // A magnet or a nitro cylinder in the next lane, just after the row.
    Prefab extra = slot == 2 ? MagnetPickup() : slot == 5 ? NitroCylinder() : Prefab();
    // An empty Prefab tests false, so the other six slots add nothing. Slot 2 goes from lane 0 to
    // lane 1, slot 5 from lane 2 to lane 3; the lane sum relies on both slots having a coin row.
    if (extra) {
        int lane = (RowLane[slot] + 1) % LaneCount;
        PlacePickup(extra, piece, {PickupLanes[lane], kPickupHeight, rowStart + Coins * CoinSpacing});
    }
}

// Both cards are children of the holder and get no position here.
GameObject* AddLifeCards() {
    GameObject* holder = GameObject::Create("LifeCards");
    auto* cards = holder->AddComponent<LifeCardScript>();
    Engine& engine = Engine::Current();
    cards->LifeCard1 = engine.Instantiate(LifeCard(), &holder->transform);
    cards->LifeCard2 = engine.Instantiate(LifeCard(), &holder->transform);
    return holder;
}

} // namespace Prefabs
