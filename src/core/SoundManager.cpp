#include "core/SoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/log/Check.h"

PR_DESCRIBE(SoundManager) {
    type.Operation("SetSoundFx", &SoundManager::SetSoundFx);
    type.Operation("SetMusicFx", &SoundManager::SetMusicFx);
}

namespace {
Ref<SoundManager>* Slot() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? &engine->Context().Registered<SoundManager>() : nullptr;
}
} // namespace

SoundManager* SoundManager::Instance() {
    Ref<SoundManager>* slot = Slot();
    return slot ? slot->Get() : nullptr;
}

void SoundManager::PlayClick() {
    SoundManager* sounds = Instance();
    PR_REQUIRE(sounds, "no SoundManager in this run: the button click is not played");
    sounds->PlayOneShotClip(sounds->buttonClickClip);
}

void SoundManager::Awake() {
    Ref<SoundManager>& registered = gameObject->GetEngine().Context().Registered<SoundManager>();
    if (registered && registered.Get() != this) {
        // The run has its sound manager already (it came with an earlier scene).
        gameObject->GetEngine().Destroy(gameObject);
        return;
    }
    // Registered for good: nothing clears it, the object lives as long as the run.
    registered = this;
    gameObject->GetEngine().DontDestroyOnLoad(gameObject);
}

void SoundManager::PlayOneShotClip(const AudioClipPtr& clip) {
    AudioSource* source = soundsAudioSource.Get();
    PR_REQUIRE(source, "the SoundManager on '", gameObject->GetName(), "' has no effects source");
    // Switched off from the pause menu: the object is inactive and nothing is heard.
    if (!source->IsActiveAndEnabled()) return;
    source->PlayOneShot(clip);
}

void SoundManager::SetSoundFx(float volume) {
    PR_REQUIRE(soundsAudioSource, "the SoundManager has no effects source");
    soundsAudioSource->volume = volume;
}

void SoundManager::SetMusicFx(float volume) {
    PR_REQUIRE(bgAudioSource, "the SoundManager has no music source");
    bgAudioSource->volume = volume;
}
