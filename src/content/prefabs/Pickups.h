#pragma once
// What lies on the road: coins, the coin magnet, nitro cylinders and extra-life cards. Each is a
// trigger volume tagged for the player handler, with a spinning look. Rows of them go onto the
// road pieces; two life cards go further and further down the road.

#include "platform/engine/MathTypes.h"
#include "platform/engine/Prefab.h"

class GameObject;
class Transform;

namespace Prefabs {

Prefab Coin();
Prefab MagnetPickup();
Prefab NitroCylinder();
Prefab LifeCard();

// The lanes that pickup rows follow, as x across the road.
inline constexpr float PickupLanes[] = {-5.25f, -1.75f, 1.75f, 5.25f};

// Puts a copy of `pickup` under `parent` at local `at`, if it carries one of the pickup tags;
// otherwise logs the pickup and places nothing (none).
GameObject* PlacePickup(const Prefab& pickup, Transform* parent, const Vector3& at);

// Puts the pickups of one road piece under it, between local z `startZ` and `startZ + length`:
// a row of coins in a lane that changes from piece to piece, on most pieces, and on every eighth
// piece a coin magnet (piece 2) or a nitro cylinder (piece 5) beside it. `pieceIndex` is the
// piece's place along the road.
void AddPickupRows(GameObject* roadPiece, int pieceIndex, float startZ, float length);

// The object that keeps the two extra-life cards ahead on the road (LifeCardScript).
GameObject* AddLifeCards();

} // namespace Prefabs
