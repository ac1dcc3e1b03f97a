#pragma once
// How a paint colour is saved: the standard Base64 of 17 bytes, a 0 (the block holds 32-bit
// floats) followed by r, g, b and a as little-endian IEEE 754 single-precision floats.

#include "platform/engine/MathTypes.h"

#include <optional>
#include <string>
#include <string_view>

namespace SavedColour {

std::string Encode(const Vector4& colour);
// None when the text is not Base64, the block is not one of floats, holds fewer than four of
// them or a channel is not a finite number.
std::optional<Vector4> Decode(std::string_view text);

} // namespace SavedColour
