#pragma once
// The tags that tell the ride's pickups apart. The player handler tests them in this order on
// every trigger it enters; an object carries one tag, so at most one applies.

namespace PickupTags {
inline constexpr const char* Magnet = "Magnet";
inline constexpr const char* Life = "life";
inline constexpr const char* Nitro = "Nitro_Cylinder";
inline constexpr const char* Coin = "coin";

inline constexpr const char* All[] = {Magnet, Life, Nitro, Coin};
} // namespace PickupTags
