#pragma once
// The HUD's pictures, painted by code: the full and the empty heart, the coin magnet, the nitro
// bottle, and a plain disc for round gauges. Each is made once per run and shared.

#include <memory>

class Sprite;

namespace HudIcons {
std::shared_ptr<Sprite> HeartFull();
std::shared_ptr<Sprite> HeartEmpty();
std::shared_ptr<Sprite> Magnet();
std::shared_ptr<Sprite> Nitro();
std::shared_ptr<Sprite> Disc();
} // namespace HudIcons
