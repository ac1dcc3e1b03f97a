/*
 * Hands the engine its assets and named scenes; builders are passed as callables, not run here.
 */
#include "content/Content.h"

#include "content/Assets.h"
#include "content/prefabs/TrackChunks.h"
#include "content/scenes/Scenes.h"
#include "platform/engine/Engine.h"

namespace Content {

void Register(Engine& engine) {
    RegisterAssets();
    // Call order is build order: Start is 0, Garage 1, so inserting a scene earlier shifts the
    // later indices.
    engine.RegisterScene("Start", Scenes::BuildStart);
    engine.RegisterScene("Garage", Scenes::BuildGarage);
    Scenes::RegisterRideScenes(engine);
    engine.RegisterScene("Intro", Scenes::BuildIntro);
    engine.RegisterScene("MainMenu", Scenes::BuildMainMenu);
    Prefabs::RegisterTrackChunks();
    Scenes::RegisterCheckpointScenes(engine);
}

} // namespace Content
