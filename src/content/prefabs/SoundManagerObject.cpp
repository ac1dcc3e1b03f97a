/*
 * Assembles the sound manager's object: two child audio sources, one for looping music and one for
 * effects, are made first, then handed with the clips to the manager component on the root.
 */
#include "content/prefabs/SoundManagerObject.h"

#include "content/audio/GameClips.h"
#include "core/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"

namespace Prefabs {

GameObject* SoundManagerObject() {
    GameObject* root = GameObject::Create("SoundManager");
    // Neither source starts by itself, and a spatial blend of 0 keeps both flat, so the listener's
    // distance does not change their loudness.
    auto source = [root](const char* name) {
        auto* s = GameObject::Create(name, &root->transform)->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->spatialBlend = 0;
        return s;
    };
    AudioSource* music = source("Music");
    music->loop = true;
    music->group = AudioGroup::Music;
    AudioSource* effects = source("Effects");
    // Interface sounds are heard in the pause menu too, while the rest of the game holds.
    effects->ignoreListenerPause = true;

    auto* sounds = root->AddComponent<SoundManager>();
    sounds->bgAudioSource = music;
    sounds->soundsAudioSource = effects;
    sounds->buttonClickClip = GameClips::Get("click");
    sounds->coinPopClip = GameClips::Get("coin");
    sounds->coinPickClip = GameClips::Get("pickup");
    sounds->coinsCollectClip = GameClips::Get("coin");
    return root;
}

} // namespace Prefabs
