#pragma once
// The game's physics layers: every layer name and number lives here, and so do the default rules
// of which layers touch. An object's layer is GameObject::layer (0..31).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class PhysicsLayers {
public:
    static constexpr int Count = 32;

    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2; // ray casts skip it unless their mask names it
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int TrafficCar = 8;       // every object of a traffic car
    static constexpr int TrafficCarVolume = 9; // a traffic car's look-ahead volume
    static constexpr int Respawn = 10;         // the bike while it is being put back after a crash
    static constexpr int Player = 11;
    static constexpr int Road = 12; // a road piece's surface, barriers and paint: they give its length
    // 3, 6, 7 and 13..31 are free.

    // A layer number an object may have (named or not).
    static constexpr bool InRange(int layer) { return layer >= 0 && layer < Count; }

    // -1 (and an error line) for a name that is not a layer.
    static int NameToLayer(std::string_view name);
    // "" for a layer without a name or out of range.
    static std::string LayerToName(int layer);
    // The mask with the bits of the named layers; unknown names are logged and left out.
    template <typename... Names> static int GetMask(const Names&... names) {
        std::string_view list[] = {std::string_view(names)...};
        return MaskOf(list);
    }
    static int MaskOf(std::span<const std::string_view> names);

    // For each layer, the bits of the layers it collides with. Symmetric.
    using Matrix = std::array<uint32_t, Count>;
    static Matrix DefaultCollisionMatrix();
    // Sets whether the two layers collide, both ways round.
    static void SetCollide(Matrix& matrix, int layerA, int layerB, bool collide);
};
