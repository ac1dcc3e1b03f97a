#pragma once
// The highway's road pieces. A piece starts at its origin and runs `RoadPieceKit::Length` along
// +z: the asphalt, the ground, the barriers and the lane paint (all on the Road layer, so that
// they alone give the piece its length), two street lamps, the environment's
// scenery beyond the barriers, and a "Pickups" group for the rows of coins, magnets, nitro
// cylinders and life cards. Pieces carry nothing solid: one bed (`Bed`) is the surface under
// all of them, so that nothing sliding along the road can catch on the seam between two pieces.
//
// One kit serves one ride: it makes every mesh and material once, so that all pieces share them
// and the renderer draws each look in one batch, and it holds the materials that glow at night.

#include "platform/engine/Prefab.h"
#include "platform/render/Color.h"

#include <functional>
#include <memory>

class GameObject;
class Material;
class Transform;

enum class RoadScenery { Island, City, Desert };

class RoadPieceKit {
public:
    static constexpr float Length = 60;
    static constexpr int Variants = 2; // pieces of one environment differ in their scenery
    // The tag of a street lamp's glow: its lamp light and the pool of light on the road.
    static constexpr const char* StreetLightTag = "StreetLight";

    RoadPieceKit(RoadScenery scenery, const Color& ground);
    ~RoadPieceKit();

    // The ground the road pieces lie on: an endless plane at the road's height, on the Road
    // layer. Whatever leaves the road between the barriers is caught by the ride's off-road rule.
    static GameObject* Bed(Transform* parent = nullptr);

    // The template of piece `variant` (0 .. Variants - 1).
    static Prefab Template(const std::shared_ptr<const RoadPieceKit>& kit, int variant);

    // Fills a piece's "Pickups" group (its origin is the piece's start); none: no pickups.
    std::function<void(Transform* pickups, int variant)> addPickups;

    // Lit at night and in the rain: the street lamps' heads and the city's lit windows.
    const std::shared_ptr<Material>& LampHeads() const;
    const std::shared_ptr<Material>& LitWindows() const;

private:
    struct Looks;
    GameObject* Build(int variant) const;
    void AddScenery(Transform* piece, int variant) const;

    RoadScenery scenery;
    std::unique_ptr<Looks> looks;
};
