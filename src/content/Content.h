#pragma once
// Everything the game is made of: the scene list in build order, the settings assets and the
// vehicle list. Scene builders live in content/scenes, templates in content/prefabs.

class Engine;

namespace Content {
// Registers the assets (once per process) and the scenes of `engine` in build order:
// 0 "Start", 1 "Garage", then the ride scenes.
void Register(Engine& engine);
} // namespace Content
