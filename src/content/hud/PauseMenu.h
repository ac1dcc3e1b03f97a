#pragma once
// The ride's pause menu: a canvas with the KQ_OptionsHandler, the menu (resume, restart,
// garage, options, camera, sound on/off with their ticks) and its options sub-menu (quality
// buttons and stepper, controller types, master volume), all hidden until the ride pauses; and
// the on-screen pause button on the heads-up display `hud`. Restart and garage go through the
// scene's gameplay handler.

class GameObject;
class KQ_OptionsHandler;

namespace Hud {
KQ_OptionsHandler* BuildPauseMenu(GameObject* hud);
} // namespace Hud
