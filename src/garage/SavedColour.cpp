/*
 * Turns a colour into a short text and back through a fixed 17-byte block. Encode fills the block
 * channel by channel and hands it to the Base64 writer; Decode takes the reverse path and gives up
 * at the first step that fails, so a caller gets four finite channels or nothing. Bytes are placed
 * by shifts, so the text does not depend on the machine's byte order.
 */
#include "garage/SavedColour.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace SavedColour {

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t BlockSize = 17;

int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

std::string ToBase64(const uint8_t* bytes, size_t count) {
    std::string out;
    // Each started group of three bytes gives four characters: 17 bytes make (17 + 2) / 3 * 4 =
    // 24, the last of them one '='.
    out.reserve((count + 2) / 3 * 4);
    for (size_t i = 0; i < count; i += 3) {
        const size_t left = count - i;
        uint32_t group = uint32_t(bytes[i]) << 16;
        if (left > 1) group |= uint32_t(bytes[i + 1]) << 8;
        if (left > 2) group |= bytes[i + 2];
        out += Alphabet[(group >> 18) & 63];
        out += Alphabet[(group >> 12) & 63];
        out += left > 1 ? Alphabet[(group >> 6) & 63] : '=';
        out += left > 2 ? Alphabet[group & 63] : '=';
    }
    return out;
}

// Padding is optional; anything else outside the alphabet fails.
std::optional<std::vector<uint8_t>> FromBase64(std::string_view text) {
    while (!text.empty() && text.back() == '=')
        text.remove_suffix(1);
    // A remainder of two or three characters carries one or two bytes, but a single one has only 6
    // bits, less than a byte.
    if (text.size() % 4 == 1) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    uint32_t group = 0;
    int bits = 0;
    for (char c : text) {
        const int sextet = SextetOf(c);
        if (sextet < 0) return std::nullopt;
        // Bits pushed out at the top were emitted before; at most 12 are pending at a time (6, 12,
        // 4, 10, 2, 8, then 0 again).
        group = (group << 6) | uint32_t(sextet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t((group >> bits) & 0xFF));
        }
    }
    return out;
}

void PutFloat(uint8_t* at, float value) {
    uint32_t word = std::bit_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t((word >> (8 * i)) & 0xFF);
}

float GetFloat(const uint8_t* at) {
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i)
        word |= uint32_t(at[i]) << (8 * i);
    return std::bit_cast<float>(word);
}

} // namespace

std::string Encode(const Vector4& colour) {
    std::array<uint8_t, BlockSize> block{};
    for (int channel = 0; channel < 4; ++channel)
        PutFloat(&block[1 + 4 * channel], colour[channel]);
    return ToBase64(block.data(), block.size());
}

std::optional<Vector4> Decode(std::string_view text) {
    const auto bytes = FromBase64(text);
    // The size is tested before byte 0 is read; bytes after the 17th are ignored.
    if (!bytes || bytes->size() < BlockSize || (*bytes)[0] != 0) return std::nullopt;
    Vector4 colour;
    for (int channel = 0; channel < 4; ++channel) {
        colour[channel] = GetFloat(&(*bytes)[1 + 4 * channel]);
        if (!std::isfinite(colour[channel])) return std::nullopt;
    }
    return colour;
}

} // namespace SavedColour
