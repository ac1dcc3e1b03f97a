#pragma once
// The garage's customisation panel: a 330 x 470 card with three tabs (paint: ten colours with
// their prices; wheels: one button per wheel of the catalogue; upgrades: speed, handling,
// brakes, siren, nitro and turbo with their levels and prices), each tab with a back button
// that closes it, and the six stat bars of the bike on display below. Build lays it out in
// `parent` (the garage's `modCarPanel`, best 330 x 470) and puts the panel's KQ_ModHandler on
// `parent`'s object.

class KQ_ModHandler;
class Transform;

namespace ModPanel {
KQ_ModHandler* Build(Transform* parent);
} // namespace ModPanel
