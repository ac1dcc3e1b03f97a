#pragma once
// Scene builders. Each one creates the objects of its scene; the engine wakes them when the
// builder returns.

class Engine;

namespace Scenes {
void BuildStart();
void BuildGarage();
// The checkpoint flavour's way in: the intro, then the bike-template menu.
void BuildIntro();
void BuildMainMenu();
void RegisterRideScenes(Engine& engine);
// The checkpoint ride's levels ("Level1").
void RegisterCheckpointScenes(Engine& engine);
} // namespace Scenes
