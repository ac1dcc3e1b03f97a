#pragma once
// Layer names and masks under the names game code knows them by (see PhysicsLayers).

#include "platform/physics/PhysicsLayers.h"

namespace LayerMask {
inline int NameToLayer(std::string_view name) {
    return PhysicsLayers::NameToLayer(name);
}
inline std::string LayerToName(int layer) {
    return PhysicsLayers::LayerToName(layer);
}
template <typename... Names> int GetMask(const Names&... names) {
    return PhysicsLayers::GetMask(names...);
}
} // namespace LayerMask
